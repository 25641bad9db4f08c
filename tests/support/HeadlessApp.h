#pragma once

#include "engine/App.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Scene.h"
#include "tests/support/LogCapture.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// The app without a window, for tests: the real frame loop on the headless backend, with a virtual clock,
// scripted presses and drags on objects named by their path, the log captured, frames rendered to images,
// and what the app asked of the outside world (share, links, quit) kept for assertions.
//
// Each fixture is its own app: its clock and waits, pointer and key state, queued layouts, resources and
// handles live in the App's context and go with it, so tests do not leak into one another.
class HeadlessApp {
 public:
  struct Options {
    engine::ScreenSize screen{450, 800};
    std::string language = "en";
    double frameStep = 1.0 / 60.0;
    // A fresh temporary folder, removed at the end, when not given.
    std::optional<std::filesystem::path> dataDir;
    // Where rasterised sprites and the last frame are kept between apps; none when not given.
    std::optional<std::filesystem::path> cacheDir;
  };

  HeadlessApp();
  explicit HeadlessApp(Options options);
  ~HeadlessApp();
  HeadlessApp(const HeadlessApp&) = delete;
  HeadlessApp& operator=(const HeadlessApp&) = delete;

  engine::Scene& Scene() { return _app->GetScene(); }
  engine::App& App() { return *_app; }
  engine::AppContext& Context() const { return _app->Context(); }
  engine::HeadlessPlatform& Platform() { return *_platform; }
  LogCapture& Log() { return _log; }
  const std::filesystem::path& DataPath() const { return _platform->DataPath(); }

  // --- objects
  // The object at `path` ("Canvas/Button/Label"); fails the test when it is absent.
  engine::Object& Find(std::string_view path);
  // The centre of the object's world rect, in screen pixels (layout brought up to date first).
  engine::Vec2 CenterOf(std::string_view path);

  // --- frames and time
  void Frame();
  void Frames(int count);
  // Runs frames of the frame step until `seconds` of game time have passed; the last frame is shortened so
  // the clock lands exactly.
  void Advance(double seconds);
  double Time() const;

  // --- pointer (the mouse, primary button); each call runs one frame so the event is handled in place
  void Press(std::string_view path);
  void Release(std::string_view path);
  void Click(std::string_view path);
  void PressAt(engine::Vec2 screen);
  void ReleaseAt(engine::Vec2 screen);
  void MoveTo(engine::Vec2 screen);
  // Press on the object, move by `delta` pixels over `steps` frames, release there.
  void Drag(std::string_view path, engine::Vec2 delta, int steps = 6);
  void DragFromTo(engine::Vec2 from, engine::Vec2 to, int steps = 6);
  // The back key (Escape), pressed and released.
  void Back();

  // --- lifecycle as the platform reports it
  void Pause(bool paused);
  void Quit() { _app->Quit(); }

  // --- pictures
  // The scene as it stands, drawn off-screen at the screen's size.
  engine::render::Bitmap Render();
  // Writes Render() as PNG; the path is returned for messages.
  std::filesystem::path RenderToPng(const std::filesystem::path& file);
  // A file name in a folder that outlives the test, for pictures worth looking at after a run.
  static std::filesystem::path ArtifactPath(std::string_view name);

  // --- what the app asked for
  const std::vector<engine::ShareRequest>& SharedRequests() const { return _platform->SharedRequests(); }
  const std::vector<std::string>& OpenedUrls() const { return _platform->OpenedUrls(); }
  int QuitRequests() const { return _platform->QuitRequestCount(); }

 private:
  LogCapture _log;
  std::unique_ptr<engine::HeadlessPlatform> _platform;
  std::unique_ptr<engine::App> _app;
  engine::Vec2 _pointer{};
};

}  // namespace testing_support
