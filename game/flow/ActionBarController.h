#pragma once

#include "core/animation/FloatValueAnimator.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>

namespace engine {
class Object;
class RectTransform;
}  // namespace engine

namespace brelvin {

class AwaitableAnimator;

// The bar with a step's four buttons: skip, undo, validate and restart. The game state controller writes
// the four flags from the current step and calls Refresh, which slides each button into sight (its vertical
// anchored position to ShownY) or out of it (HiddenY).
//
// The scene provides:
// - SkipButton, UndoButton, ValidateButton, RestartButton: the button objects, each anchored to the top of
//   the bar so that ShownY puts it inside the bar and HiddenY above it, out of sight;
// - on RestartButton, a Vector2PropertyAnimator on its RectTransform's AnchoredPosition with only its "y"
//   member active (the restart button moves through it);
// - AnimationCurve, the slides' easing; Notification, optional;
// - optionally an AwaitableAnimator on the bar's object.
// Each button's press is bound by the scene to the controller's SkipAction, UndoAction, ValidateAction and
// RestartGame.
class ActionBarController : public engine::Component {
 public:
  static constexpr float ShownY = -10;
  static constexpr float HiddenY = 60;
  static constexpr float SlideSeconds = 0.3f;

  engine::AnimationCurve AnimationCurve = engine::AnimationCurve::EaseInOut();
  engine::Ref<engine::Object> SkipButton;
  engine::Ref<engine::Object> UndoButton;
  engine::Ref<engine::Object> ValidateButton;
  engine::Ref<engine::Object> RestartButton;
  engine::Ref<engine::Object> Notification;

  bool IsRestartButtonVisible = true;
  bool IsSkipButtonVisible = true;
  bool IsUndoButtonVisible = true;
  bool IsValidateButtonVisible = true;

  // Starts every button's slide towards the place its flag asks for, also when it is already there.
  void Refresh();
  // Both complete at once: a step change is never held up by the bar.
  engine::async::Task<void> StartAppear();
  engine::async::Task<void> StartDisappear();

 protected:
  void Start() override;
  void Update(float dt) override;

 private:
  struct Slide {
    engine::Ref<engine::RectTransform> rect;
    FloatValueAnimator animator;
  };
  void TakeParts();
  void BindSlide(Slide& slide, engine::RectTransform* rect);
  void StartSlide(Slide& slide, bool shown);

  engine::Ref<AwaitableAnimator> _awaitableAnimator;
  engine::Ref<engine::RectTransform> _rectTransform;
  // The bar's own slide; nothing moves the bar itself yet.
  FloatValueAnimator _valueAnimator;
  Slide _skipButton;
  Slide _undoButton;
  Slide _validateButton;
  bool _partsTaken = false;
};

}  // namespace brelvin
