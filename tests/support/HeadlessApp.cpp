/*
 * Drives an engine app frame by frame on a headless platform, so that a test can act and then look
 * at the result. The platform is built first and the app on top of it. Helpers that take an
 * object's path turn it into a screen point through CenterOf, pass the event to the platform and
 * run a frame. Advance turns a span of seconds into frames.
 */
#include "tests/support/HeadlessApp.h"

#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>

namespace testing_support {

HeadlessApp::HeadlessApp() : HeadlessApp(Options{}) {}

HeadlessApp::HeadlessApp(Options options) {
  engine::HeadlessOptions h;
  h.screen = options.screen;
  h.dataDir = options.dataDir;
  h.language = options.language;
  h.frameStep = options.frameStep;
  _platform = std::make_unique<engine::HeadlessPlatform>(h);
  // Set before the app is constructed, so the folder is already in place for anything the app does
  // while starting.
  if (options.cacheDir) _platform->SetCacheFolder(*options.cacheDir);
  _app = std::make_unique<engine::App>(*_platform);
}

HeadlessApp::~HeadlessApp() {
  // The app (its scene first) goes before the platform: components may still talk to it as they go.
  _app.reset();
  _platform.reset();
}

engine::Object& HeadlessApp::Find(std::string_view path) {
  engine::Object* o = Scene().Find(path);
  if (!o) {
    ADD_FAILURE() << "no object at " << path;
    // ADD_FAILURE only records the failure and carries on; the throw ends the test, as there is no
    // object to return a reference to.
    throw std::runtime_error("no object at " + std::string(path));
  }
  return *o;
}

engine::Vec2 HeadlessApp::CenterOf(std::string_view path) {
  engine::Object& o = Find(path);
  // Without this pass, a change made since the last layout would leave the old rectangle to be
  // read.
  engine::LayoutPass::Run(Scene());
  return o.Rect().WorldRect().center();
}

void HeadlessApp::Frame() {
  _app->RunFrame();
}

void HeadlessApp::Frames(int count) {
  for (int i = 0; i < count; ++i) Frame();
}

void HeadlessApp::Advance(double seconds) {
  const double step = _platform->FrameStep();
  // The target is fixed once, so rounding in single frames does not add up. With a step of 1/60 s,
  // advancing 0.04 s runs two full frames to 0.0333, then one of about 0.0067.
  const double target = Context().Scheduler().Time() + seconds;
  // The game clock follows the platform's to within float rounding; a microsecond of slack absorbs it.
  while (Context().Scheduler().Time() + step <= target + 1e-6) {
    const double before = Context().Scheduler().Time();
    Frame();
    // An app that has quit runs no more frames; waiting for its clock would never end.
    if (Context().Scheduler().Time() <= before) {
      ADD_FAILURE() << "the clock no longer moves (has the app quit?): cannot advance " << seconds << " s";
      return;
    }
  }
  const double rest = target - Context().Scheduler().Time();
  if (rest > 1e-6) {
    _platform->SetFrameStep(rest);
    Frame();
    // Puts the normal step back; otherwise later frames would keep the shortened one.
    _platform->SetFrameStep(step);
  }
}

double HeadlessApp::Time() const {
  return Context().Scheduler().Time();
}

void HeadlessApp::PressAt(engine::Vec2 screen) {
  _pointer = screen;
  _platform->PointerDown(screen);
  Frame();
}

void HeadlessApp::ReleaseAt(engine::Vec2 screen) {
  _pointer = screen;
  _platform->PointerUp(screen);
  Frame();
}

void HeadlessApp::MoveTo(engine::Vec2 screen) {
  _pointer = screen;
  _platform->PointerMove(screen);
  Frame();
}

void HeadlessApp::Press(std::string_view path) {
  PressAt(CenterOf(path));
}
void HeadlessApp::Release(std::string_view path) {
  ReleaseAt(CenterOf(path));
}

void HeadlessApp::Click(std::string_view path) {
  // Looked up once, so the release lands where the press did even if the press's frame moved the
  // object.
  const engine::Vec2 at = CenterOf(path);
  PressAt(at);
  ReleaseAt(at);
}

void HeadlessApp::DragFromTo(engine::Vec2 from, engine::Vec2 to, int steps) {
  PressAt(from);
  if (steps < 1) steps = 1;
  for (int i = 1; i <= steps; ++i) {
    // With 4 steps, t is 0.25, 0.5, 0.75 and 1, so the last move already reaches `to` and the
    // release adds no jump.
    const float t = static_cast<float>(i) / static_cast<float>(steps);
    MoveTo(from + (to - from) * t);
  }
  ReleaseAt(to);
}

void HeadlessApp::Drag(std::string_view path, engine::Vec2 delta, int steps) {
  const engine::Vec2 from = CenterOf(path);
  DragFromTo(from, from + delta, steps);
}

void HeadlessApp::Back() {
  _platform->KeyDown(engine::Key::Escape);
  // A frame runs with the key down before the release is reported.
  Frame();
  _platform->KeyUp(engine::Key::Escape);
  Frame();
}

void HeadlessApp::Pause(bool paused) {
  _platform->NotifyPause(paused);
}

engine::render::Bitmap HeadlessApp::Render() {
  return _app->Capture();
}

std::filesystem::path HeadlessApp::RenderToPng(const std::filesystem::path& file) {
  const auto bitmap = Render();
  // EXPECT checks do not stop the function, so the path comes back even when a check fails.
  EXPECT_FALSE(bitmap.Empty()) << "nothing rendered";
  EXPECT_TRUE(bitmap.SavePng(file)) << "cannot write " << file;
  return file;
}

std::filesystem::path HeadlessApp::ArtifactPath(std::string_view name) {
  const char* dir = std::getenv("BRELVIN_TEST_ARTIFACTS");
  std::filesystem::path folder = dir && *dir
                                     ? std::filesystem::path(dir)
                                     : std::filesystem::temp_directory_path() / "brelvin-test-artifacts";
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  return folder / std::string(name);
}

}  // namespace testing_support
