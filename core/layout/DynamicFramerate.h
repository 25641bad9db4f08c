#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Text;
}

namespace brelvin {

// Lowers the drawing rate while nobody touches the screen: the sheet is drawn at ActiveFramerate during
// input and for kIdleDelay seconds after it, then at IdleFramerate. Only drawing is throttled: the loop,
// and so input, keeps running at the target rate, and the first fixed step that sees input restores the
// active rate.
class DynamicFramerate : public engine::Component {
 public:
  static constexpr float kIdleDelay = 3.f;

  int ActiveFramerate = 60;
  int IdleFramerate = 10;
  engine::Ref<engine::Text> FramerateText;

  // Draws every (target rate ÷ framerate)-th frame, truncated; a result of 0 or 1 draws every frame.
  void SetFramerate(int framerate);

  // The render interval for a loop running at `targetFrameRate` that should draw at `framerate`, and the
  // rate actually drawn under it.
  static int RenderIntervalFor(int targetFrameRate, int framerate);
  static int EffectiveRate(int targetFrameRate, int renderInterval);

  bool IsIdling() const { return _idling; }
  float TimerCount() const { return _timerCount; }

 protected:
  void Awake() override;
  void FixedUpdate(float dt) override;

 private:
  bool InputPresent() const;

  bool _touching = false;
  bool _idling = false;
  // Seconds left before going idle: -1 no countdown, 0 run out (the switch happens at the next step).
  float _timerCount = -1.f;
};

}  // namespace brelvin
