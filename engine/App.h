#pragma once

#include "engine/platform/Backend.h"
#include "engine/platform/InputEvent.h"
#include "engine/render/Bitmap.h"
#include "engine/rx/Subscription.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class AppContext;
class EventSystem;
class Scene;
namespace render {
class SceneRenderer;
}

struct FrameStats {
  std::uint64_t framesRun = 0;
  std::uint64_t framesPresented = 0;
  // Seconds of work in the slowest frame, waiting for the next frame left out.
  double slowestFrame = 0;
  // Times the loop slept because nothing needed a frame, and the seconds it slept.
  std::uint64_t idleWaits = 0;
  double idleSeconds = 0;
};

// The frame loop. One frame: wait for it to be due → input → fixed steps (0.02 s each) → Update → timer,
// delay and stream continuations → LateUpdate → layout pass → render (every N-th frame, only when something
// visible changed, and never while the screen cannot be seen) → deferred destroys and end-of-frame waits.
//
// A frame is run only when one is needed. Once a few frames in a row have drawn nothing, taken no input and
// left nothing moving (no animation asked to stay awake, no next-frame wait), the loop sleeps in the backend
// until input arrives or the next timer, delay or wake request is due: an idle sheet costs no CPU. The time
// slept counts in full on the game clock.
//
// The loop ends when the platform is asked to quit (window closed, SIGINT/SIGTERM, RequestQuit, or the frame
// budget of Run spent); the quit notification then goes out exactly once.
//
// The App owns the app's context (AppContext: clock, input, layout queue, resources, handles...) and the
// scene that lives in it; the backend is attached to the context as its platform.
class App {
 public:
  static constexpr float kFixedStep = 0.02f;
  // Longer frames (a stall, a debugger) are counted as this long, so the game clock never leaps.
  static constexpr double kMaxFrameTime = 0.25;

  // Builds the context, the scene, the event system and the renderer. The fonts are found meanwhile on a
  // thread of their own: a missing font is a render::FontMissingError from the first call that needs a
  // font, or from WaitForFonts.
  explicit App(Backend& backend);
  ~App();
  App(const App&) = delete;
  App& operator=(const App&) = delete;

  // Runs one frame; false once the app has been asked to quit.
  bool RunFrame();
  // Runs frames until quit is asked for or `maxFrames` have run (0: no limit), then quits. A frame budget
  // counts frames, so with one the loop never sleeps idle.
  void Run(std::uint64_t maxFrames = 0);
  // Frames in a row with nothing to do before the loop may sleep.
  static constexpr int kQuietFramesBeforeIdle = 2;
  // Frames a Scene::PresentHold may keep from the screen before they are presented anyway.
  static constexpr int kMaxHeldFrames = 30;
  // Whether the loop may sleep between frames when nothing needs one (the default).
  void SetIdleWaits(bool allowed) { _idleAllowed = allowed; }
  // After the last frame: whether the next one may wait, and at most how long (nothing: until an event).
  bool NextFrameMayWait() const { return _mayWait; }
  std::optional<double> NextWaitLimit() const { return _waitLimit; }
  // Sends the quit notification (only the first call does anything). What must reach the disk at quit is
  // written synchronously by then, here or in what listens: a release run ends at once after Run returns,
  // without destroying the App, so nothing the App holds is written after it.
  void Quit();
  // Waits until what the app still writes in the background (pictures on their way into the sprites' disk
  // cache) is on disk. For a run that ends without destroying the App, whose destruction waits the same way.
  void FinishWrites();

  const FrameStats& Stats() const { return _stats; }
  Backend& GetBackend() const { return _backend; }
  Scene& GetScene() const { return *_scene; }
  AppContext& Context() const { return *_context; }
  EventSystem& Events() const { return *_events; }
  render::SceneRenderer& Renderer() const { return *_renderer; }
  // Waits for the fonts to be found; throws render::FontMissingError when the interface has none.
  void WaitForFonts();
  // The scene as it stands, drawn off-screen at the screen's size.
  render::Bitmap Capture();

 private:
  void DispatchInput();
  void SizeRootCanvases();
  // Returns whether it presented.
  bool RenderIfDue();
  // The frame on screen kept for the next start (SceneRenderer::KeepSnapshot); with `drawPending`, the
  // changes not drawn yet are drawn first.
  void KeepSnapshot(bool drawPending);
  bool _quitSeen = false;
  void PlanNextWait(bool active);

  Backend& _backend;
  std::unique_ptr<AppContext> _context;
  std::unique_ptr<Scene> _scene;
  std::unique_ptr<EventSystem> _events;
  std::unique_ptr<render::SceneRenderer> _renderer;
  std::uint64_t _rendererGeneration = 0;
  std::vector<InputEvent> _input;
  double _lastTime = 0;
  double _fixedAccumulator = 0;
  double _timeCarry = 0;
  std::uint64_t _frameIndex = 0;
  FrameStats _stats;
  bool _idleAllowed = true;
  int _quietFrames = 0;
  int _heldFrames = 0;
  bool _mayWait = false;
  std::optional<double> _waitLimit;
  rx::Subscription _pauseSubscription;
};

}  // namespace engine
