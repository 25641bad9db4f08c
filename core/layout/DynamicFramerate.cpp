#include "core/layout/DynamicFramerate.h"

#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

#include <string>

namespace brelvin {

int DynamicFramerate::RenderIntervalFor(int targetFrameRate, int framerate) {
  if (framerate == 0) return 0;
  // Integer division truncates toward zero, which is the rule: 60 for 7 draws every 8th frame.
  const int interval = targetFrameRate / framerate;
  return interval < 0 ? 0 : interval;
}

int DynamicFramerate::EffectiveRate(int targetFrameRate, int renderInterval) {
  return targetFrameRate / (renderInterval < 1 ? 1 : renderInterval);
}

void DynamicFramerate::SetFramerate(int framerate) {
  if (!Context().HasPlatform()) return;
  auto& platform = Context().Platform();
  platform.SetVSync(false);
  // A target of 0 or less leaves the pace to the backend, which then runs at 60.
  const int target = platform.TargetFrameRate() > 0 ? platform.TargetFrameRate() : 60;
  platform.SetRenderInterval(RenderIntervalFor(target, framerate));
  if (engine::Text* text = FramerateText.Get())
    text->SetText(std::to_string(EffectiveRate(target, platform.RenderInterval())));
}

void DynamicFramerate::Awake() {
  SetFramerate(ActiveFramerate);
}

bool DynamicFramerate::InputPresent() const {
  const engine::Input& input = Context().Input();
  return input.TouchCount() > 0 || input.GetMouseButton(0) || input.GetKeyDown(engine::Key::Escape);
}

void DynamicFramerate::FixedUpdate(float dt) {
  if (_timerCount == 0.f) {
    SetFramerate(IdleFramerate);
    _idling = true;
    _timerCount = -1.f;
  } else if (_timerCount > 0.f) {
    _timerCount -= dt;
    if (_timerCount <= 0.f) _timerCount = 0.f;
  }

  if (InputPresent()) {
    if (!_touching && _idling) {
      SetFramerate(ActiveFramerate);
      _idling = false;
    }
    _timerCount = kIdleDelay;
    _touching = true;
  } else {
    _touching = false;
  }
  // The countdown lives in fixed steps; a loop that sleeps while nothing happens must still wake when it
  // runs out, so that the idle rate (and its number on screen) comes on time.
  auto& scheduler = Context().Scheduler();
  if (_timerCount >= 0.f) scheduler.RequestWakeAt(scheduler.Time() + _timerCount);
}

}  // namespace brelvin
