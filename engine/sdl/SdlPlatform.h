#pragma once

#include "engine/platform/Backend.h"
#include "engine/sdl/ExternalCommands.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct SDL_Window;

namespace engine {

struct SdlOptions {
  std::string title = "Brelvin";
  // The window's class on X11 and its app id on Wayland, which desktops match against the desktop entry of
  // the same name to show the right icon and name (empty: SDL's default, the program's name).
  std::string appId;
  // An SVG drawn as the window's icon; the desktop's generic icon when absent or unreadable.
  std::optional<std::filesystem::path> icon;
  ScreenSize window{450, 800};
  std::optional<std::filesystem::path> dataDir;
  std::optional<std::string> language;
};

// The desktop backend: one resizable window, drawn with SDL_Renderer (hardware when the display offers it,
// software otherwise), mouse and touch input, and the desktop's helpers for links and sharing.
//
// SDL sends no app-lifecycle events on Linux desktops, so the window stands in for them: minimised, hidden
// or unfocused is the app in the background; closing it (or SIGINT/SIGTERM, which SDL turns into the same
// quit event) is the app quitting.
class SdlPlatform final : public Backend {
 public:
  explicit SdlPlatform(SdlOptions options = {});
  ~SdlPlatform() override;

  void OpenURL(std::string_view url) override;
  void Share(const ShareRequest& request) override;

  ScreenSize GetScreenSize() const override;
  double Now() const override;

  void PollInput(std::vector<InputEvent>& out) override;
  SDL_Renderer* Renderer() const override { return _renderer; }
  std::uint64_t RendererGeneration() const override { return _rendererGeneration; }
  bool TakeRedrawRequest() override;
  bool ScreenVisible() const override { return !_minimized && !_hidden; }
  void Present() override;
  void WaitForNextFrame() override;
  double WaitIdle(std::optional<double> seconds) override;
  // How often a sleeping loop still looks whether a desktop helper has ended (their end is no SDL event).
  static constexpr double kHelperPollSeconds = 0.1;
  bool IsHeadless() const override { return false; }
  void EndFrame() override { _commands.Poll(); }
  void SetTextInputActive(bool active) override;

  SDL_Window* Window() const { return _window; }
  bool IsSoftwareRenderer() const { return _software; }
  // Desktop helpers (opener, mail) started and not yet ended.
  std::size_t RunningHelpers() const { return _commands.Running(); }

 protected:
  void OnVSyncChanged(bool on) override;

 private:
  void HandleWindowEvent(int event);
  void UpdateBackground();
  Vec2 ToWorld(float windowX, float windowY) const;
  void MailToShare(const ShareRequest& request, const std::filesystem::path& file);
  void OpenFolderToShare(const std::filesystem::path& file, const std::string& why);
  void ShareEnded(const ShareOutcome& outcome);
  void SetIcon(const std::filesystem::path& svg);
  // Touch fingers get small stable ids for as long as they are down.
  int FingerIndex(std::int64_t fingerId, bool allocate);

  SDL_Window* _window = nullptr;
  SDL_Renderer* _renderer = nullptr;
  bool _software = false;
  std::uint64_t _rendererGeneration = 1;
  bool _redraw = true;
  bool _presented = false;
  bool _minimized = false;
  bool _hidden = false;
  bool _focusLost = false;
  std::uint64_t _frequency = 1;
  std::uint64_t _nextFrameDue = 0;
  std::array<std::int64_t, 10> _fingers{};
  std::array<bool, 10> _fingerUsed{};
  ExternalCommands _commands;
};

}  // namespace engine
