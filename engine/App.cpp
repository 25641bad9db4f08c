#include "engine/App.h"

#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <chrono>
#include <exception>

namespace engine {
namespace {

// A failure in one phase is logged and the frame goes on: one faulty component must not stop the app.
template <typename F>
void Guarded(const char* phase, F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    Log::Error("{} failed: {}", phase, e.what());
  }
}

}  // namespace

App::App(Backend& backend)
    : _backend(backend),
      _context(std::make_unique<AppContext>()),
      _scene(std::make_unique<Scene>(*_context)),
      _events(std::make_unique<EventSystem>(*_scene)),
      _renderer(std::make_unique<render::SceneRenderer>(
          *_context, backend.Renderer(), render::FontLibrary::Families{}, backend.CacheFolder(),
          render::FontLibrary::Finding::Ahead)),
      _rendererGeneration(backend.RendererGeneration()),
      _lastTime(backend.Now()) {
  _context->SetPlatform(&backend);
  _input.reserve(64);
  // Presses in progress when the app goes to the background would otherwise never be released.
  _pauseSubscription = backend.PauseObservable().Subscribe([this](bool paused) {
    if (paused) {
      _events->CancelAll();
      // A phone may end a paused app without a word: its last frame is kept now, if it is the scene's.
      KeepSnapshot(false);
    }
  });
}

App::~App() {
  // The scene goes first: its components may still reach the loop, the event system and the platform as
  // they are destroyed.
  _scene.reset();
  _pauseSubscription.Dispose();
  _renderer.reset();
  _events.reset();
  _context.reset();
}

void App::DispatchInput() {
  _context->Input().BeginFrame();
  _input.clear();
  _backend.PollInput(_input);
  for (const InputEvent& e : _input) {
    Guarded("Input", [&] {
      switch (e.kind) {
        case InputEvent::Kind::Pointer:
          _events->ProcessPointer(e.pointer);
          break;
        case InputEvent::Kind::Key:
          _events->ProcessKey(e.key, e.down);
          break;
        case InputEvent::Kind::Scroll:
          _events->ProcessScroll(e.pointer.position, e.scroll);
          break;
        case InputEvent::Kind::Text:
          _events->ProcessTextInput(e.text.data());
          break;
      }
    });
  }
}

void App::SizeRootCanvases() {
  const ScreenSize s = _backend.GetScreenSize();
  const Vec2 size{static_cast<float>(s.width), static_cast<float>(s.height)};
  for (const auto& root : _scene->Roots()) {
    Canvas* canvas = root->Rect().GetCanvas();
    if (canvas && canvas->ScreenSize() != size) canvas->SetScreenSize(size);
  }
}

bool App::RenderIfDue() {
  if (_backend.RendererGeneration() != _rendererGeneration) {
    _rendererGeneration = _backend.RendererGeneration();
    _renderer->ResetCaches();
  }
  // Drawing for a window nobody sees only costs battery; the scene stays dirty for the first frame back.
  if (!_backend.ScreenVisible()) return false;
  if (_backend.TakeRedrawRequest()) _scene->MarkDirty();
  const auto interval = static_cast<std::uint64_t>(std::max(1, _backend.RenderInterval()));
  if (!_scene->IsDirty() || _frameIndex % interval != 0) return false;
  // A hold that outlives its purpose (a start that failed) must not leave the screen blank for good.
  if (_scene->PresentHeld()) {
    if (++_heldFrames <= kMaxHeldFrames) return false;
    if (_heldFrames == kMaxHeldFrames + 1) Log::Warning("Presenting while the scene still holds its frames");
  } else {
    _heldFrames = 0;
  }
  // Cleared first: what the drawing itself changes (a text measured late) asks for the next frame.
  _scene->ClearDirty();
  _renderer->RenderFrame(*_scene, _backend.GetScreenSize());
  _backend.Present();
  ++_stats.framesPresented;
  return true;
}

void App::PlanNextWait(bool active) {
  _mayWait = false;
  _waitLimit.reset();
  _quietFrames = active ? 0 : _quietFrames + 1;
  if (!_idleAllowed || _quietFrames < kQuietFramesBeforeIdle) return;
  // A change not drawn yet needs the frames up to the one that draws it, unless nobody can see the screen.
  if (_scene->IsDirty() && _backend.ScreenVisible()) return;
  const std::optional<double> next = _context->Scheduler().TimeToNextWork();
  // Anything due within a frame or two is left to the loop's own pace.
  const int fps = _backend.TargetFrameRate() > 0 ? _backend.TargetFrameRate() : 60;
  if (next && *next <= 2.0 / fps) return;
  _mayWait = true;
  _waitLimit = next;
}

bool App::RunFrame() {
  if (_backend.QuitRequested()) return false;
  double slept = 0;
  if (_mayWait) {
    slept = _backend.WaitIdle(_waitLimit);
    if (slept > 0) {
      ++_stats.idleWaits;
      _stats.idleSeconds += slept;
    }
  }
  _backend.WaitForNextFrame();
  const auto started = std::chrono::steady_clock::now();
  const double now = _backend.Now();
  // A stall is counted as kMaxFrameTime at most; a sleep the loop chose is counted in full, so timers due
  // after it fire on time.
  const double dt = std::clamp(now - _lastTime, 0.0, kMaxFrameTime + slept);
  _lastTime = now;
  auto& scheduler = _context->Scheduler();
  // The game clock takes the frame time as a float; the rounding is carried to the next frame, so over many
  // frames game time stays on the platform's clock instead of drifting away from it.
  const double wanted = dt + _timeCarry;
  const float step = static_cast<float>(wanted);
  _timeCarry = wanted - static_cast<double>(step);
  scheduler.BeginFrame(step);

  SizeRootCanvases();
  DispatchInput();
  _fixedAccumulator += dt;
  // A microsecond of slack so that 0.02 s steps summed in floating point land on the frame that owns them.
  while (_fixedAccumulator + 1e-6 >= kFixedStep) {
    _fixedAccumulator -= kFixedStep;
    Guarded("FixedUpdate", [&] { _scene->FixedUpdate(kFixedStep); });
  }
  Guarded("Update", [&] { _scene->Update(step); });
  Guarded("Continuations", [&] { scheduler.RunContinuations(); });
  Guarded("LateUpdate", [&] { _scene->LateUpdate(step); });
  Guarded("Layout", [&] { LayoutPass::Run(*_scene); });
  bool presented = false;
  Guarded("Render", [&] { presented = RenderIfDue(); });
  Guarded("Destroy", [&] { _scene->FlushDestroyed(); });
  Guarded("End of frame", [&] { scheduler.RunEndOfFrame(); });
  _backend.SetTextInputActive(_events->WantsTextInput());
  _backend.EndFrame();

  PlanNextWait(presented || !_input.empty());
  ++_frameIndex;
  ++_stats.framesRun;
  const double work = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  _stats.slowestFrame = std::max(_stats.slowestFrame, work);
  return !_backend.QuitRequested();
}

void App::Run(std::uint64_t maxFrames) {
  if (maxFrames > 0) SetIdleWaits(false);
  for (std::uint64_t ran = 0; !_backend.QuitRequested() && (maxFrames == 0 || ran < maxFrames); ++ran)
    RunFrame();
  Quit();
}

void App::Quit() {
  _backend.NotifyQuit();
  if (_quitSeen) return;
  _quitSeen = true;
  // After the save, which matters more; the frame the run ends on is what the next start shows first.
  KeepSnapshot(true);
}

void App::KeepSnapshot(bool drawPending) {
  Guarded("Snapshot", [&] {
    if (!_backend.ScreenVisible() || _scene->PresentHeld()) return;
    const ScreenSize size = _backend.GetScreenSize();
    // A screen that asks to be drawn whole (made again, exposed) no longer holds the last frame.
    if (_backend.TakeRedrawRequest()) _scene->MarkDirty();
    // At quit, what changed since the last frame is drawn first (never presented: nobody will see it), so
    // that the snapshot is of the scene as it is; a paused app that goes on must not have drawn a frame it
    // did not show.
    if (_scene->IsDirty()) {
      if (!drawPending) return;
      _scene->ClearDirty();
      _renderer->RenderFrame(*_scene, size);
    }
    _renderer->KeepSnapshot(*_scene, size);
  });
}

void App::WaitForFonts() {
  _renderer->Fonts().WaitForFaces();
}

void App::FinishWrites() {
  // Clearing the sprite cache waits for its writer; nothing is drawn with its pictures any more.
  _renderer->Sprites().Clear();
}

render::Bitmap App::Capture() {
  return _renderer->RenderToBitmap(*_scene, _backend.GetScreenSize());
}

}  // namespace engine
