#pragma once

#include "engine/platform/Backend.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;
struct SDL_Texture;

namespace engine {

struct HeadlessOptions {
  ScreenSize screen{450, 800};
  // Where the save file lives; a fresh temporary folder, removed at the end, when not given.
  std::optional<std::filesystem::path> dataDir;
  // The interface language; the device's when not given.
  std::optional<std::string> language;
  // Seconds the virtual clock moves on each frame.
  double frameStep = 1.0 / 60.0;
  // Lets SIGINT and SIGTERM end the run as a closed window would (the app does this; tests do not).
  bool watchSignals = false;
};

// The backend for tests and for runs without a display: a virtual clock that only moves when told, input
// scripted by the test, a temporary data folder, share/URL/quit requests recorded instead of carried out,
// and software rendering into an off-screen frame.
class HeadlessPlatform final : public Backend {
 public:
  explicit HeadlessPlatform(HeadlessOptions options = {});
  ~HeadlessPlatform() override;

  // --- virtual clock
  double Now() const override { return _now; }
  // Moves the clock without running a frame.
  void Advance(double seconds) { _now += seconds; }
  double FrameStep() const { return _frameStep; }
  void SetFrameStep(double seconds) { _frameStep = seconds; }

  // --- scripted input, delivered at the start of the next frame
  // The mouse: pointer id PointerEvent::kMousePointer, with the button pressed.
  void PointerDown(Vec2 position, PointerButton button = PointerButton::Left);
  void PointerUp(Vec2 position, PointerButton button = PointerButton::Left);
  void PointerMove(Vec2 position);
  void PointerCancel(Vec2 position);
  // Fingers: ids from 0, as the SDL backend numbers them.
  void TouchDown(int finger, Vec2 position);
  void TouchUp(int finger, Vec2 position);
  void TouchMove(int finger, Vec2 position);
  // Wheel notches at `position` (world coordinates), delivered at the next frame.
  void Wheel(Vec2 position, Vec2 notches);
  void KeyDown(Key key);
  void KeyUp(Key key);
  void TypeText(std::string_view utf8);
  void QueueInput(const InputEvent& e) { _queued.push_back(e); }
  bool HasPendingInput() const { return !_queued.empty(); }

  // --- what the app asked the outside world for
  void OpenURL(std::string_view url) override;
  void Share(const ShareRequest& request) override;
  const std::vector<std::string>& OpenedUrls() const { return _urls; }
  const std::vector<ShareRequest>& SharedRequests() const { return _shares; }
  // How the next share requests end, announced at once: Sent unless a test says otherwise. Nothing: no
  // announcement, as a desktop whose helpers are still running; AnnounceShareOutcome gives it later.
  void SetShareOutcome(std::optional<ShareOutcome::Kind> kind, std::string detail = {}) {
    _shareKind = kind;
    _shareDetail = std::move(detail);
  }
  void AnnounceShareOutcome(const ShareOutcome& outcome) { NotifyShareOutcome(outcome); }
  void RequestQuit() override;
  int QuitRequestCount() const { return _quitRequests; }
  void ClearRequests();

  // --- screen
  ScreenSize GetScreenSize() const override { return _screen; }
  void SetScreenSize(ScreenSize size);
  Rect SafeArea() const override;
  void SetSafeArea(std::optional<Rect> area) { _safeArea = area; }

  // --- the off-screen frame
  SDL_Renderer* Renderer() const override { return _renderer; }
  // The texture the frame is drawn into; it stays the renderer's target between frames.
  SDL_Texture* FrameTexture() const { return _frame; }
  int PresentCount() const { return _presents; }

  // --- Backend
  void PollInput(std::vector<InputEvent>& out) override;
  std::uint64_t RendererGeneration() const override { return 1; }
  bool TakeRedrawRequest() override;
  bool ScreenVisible() const override { return _visible; }
  // Stands for a minimised or hidden window.
  void SetScreenVisible(bool visible) { _visible = visible; }
  void Present() override { ++_presents; }
  void WaitForNextFrame() override { _now += _frameStep; }
  // Each wait the loop asked for, with its limit (nothing: until input). Unless SetSleepsPass(true), no
  // time passes in them, so tests that step the clock by hand see the frames they ask for.
  double WaitIdle(std::optional<double> seconds) override {
    _idleRequests.push_back(seconds);
    if (!_sleepsPass || !seconds) return 0;
    _now += *seconds;
    return *seconds;
  }
  const std::vector<std::optional<double>>& IdleRequests() const { return _idleRequests; }
  // A wait with a limit moves the virtual clock to its end, as sleeping through it would.
  void SetSleepsPass(bool pass) { _sleepsPass = pass; }
  bool IsHeadless() const override { return true; }
  void SetTextInputActive(bool active) override { _textInput = active; }
  bool TextInputActive() const { return _textInput; }

 private:
  void CreateFrame();

  ScreenSize _screen;
  std::optional<Rect> _safeArea;
  double _now = 0;
  std::vector<std::optional<double>> _idleRequests;
  bool _sleepsPass = false;
  double _frameStep;
  bool _watchSignals;
  bool _ownsDataDir = false;
  bool _redraw = true;
  bool _visible = true;
  bool _textInput = false;
  int _presents = 0;
  int _quitRequests = 0;
  SDL_Surface* _surface = nullptr;
  SDL_Renderer* _renderer = nullptr;
  SDL_Texture* _frame = nullptr;
  std::vector<InputEvent> _queued;
  std::vector<std::string> _urls;
  std::vector<ShareRequest> _shares;
  std::optional<ShareOutcome::Kind> _shareKind = ShareOutcome::Kind::Sent;
  std::string _shareDetail;
};

}  // namespace engine
