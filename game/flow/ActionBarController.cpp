#include "game/flow/ActionBarController.h"

#include "core/animation/AwaitableAnimator.h"
#include "core/animation/Vector2PropertyAnimator.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

namespace brelvin {

void ActionBarController::Start() {
  _partsTaken = false;
  TakeParts();
}

// The parts are taken when the bar starts, or at the first Refresh if the controller reaches the bar first.
void ActionBarController::TakeParts() {
  if (_partsTaken) return;
  _partsTaken = true;
  _awaitableAnimator = GetComponent<AwaitableAnimator>();
  _rectTransform = &Rect();
  engine::Ref<engine::RectTransform> bar = _rectTransform;
  _valueAnimator.Getter = [bar] { return bar ? bar->AnchoredPosition().y : 0.0f; };
  _valueAnimator.Setter = [bar](const float& y) {
    if (bar) bar->SetAnchoredPositionY(y);
  };
  _valueAnimator.Duration = SlideSeconds;
  BindSlide(_skipButton, SkipButton ? &SkipButton->Rect() : nullptr);
  BindSlide(_undoButton, UndoButton ? &UndoButton->Rect() : nullptr);
  BindSlide(_validateButton, ValidateButton ? &ValidateButton->Rect() : nullptr);
}

void ActionBarController::BindSlide(Slide& slide, engine::RectTransform* rect) {
  slide.rect = rect;
  engine::Ref<engine::RectTransform> target = rect;
  slide.animator.Getter = [target] { return target ? target->AnchoredPosition().y : 0.0f; };
  slide.animator.Setter = [target](const float& y) {
    if (target) target->SetAnchoredPositionY(y);
  };
  slide.animator.Duration = SlideSeconds;
}

void ActionBarController::Update(float dt) {
  _valueAnimator.Advance(dt);
  _skipButton.animator.Advance(dt);
  _undoButton.animator.Advance(dt);
  _validateButton.animator.Advance(dt);
}

void ActionBarController::StartSlide(Slide& slide, bool shown) {
  if (!slide.rect) return;
  // The task only tells when the slide ends; nothing waits for it.
  (void)slide.animator.StartAnimation(shown ? ShownY : HiddenY, AnimationCurve);
}

void ActionBarController::Refresh() {
  TakeParts();
  StartSlide(_skipButton, IsSkipButtonVisible);
  StartSlide(_undoButton, IsUndoButtonVisible);
  StartSlide(_validateButton, IsValidateButtonVisible);
  if (engine::Object* restart = RestartButton.Get())
    if (auto* animator = restart->GetComponent<Vector2PropertyAnimator>()) {
      // Only y is meant to move: the animator is set up with x inactive, and x is given as it stands, so a
      // set-up that forgot it still leaves the button where it is across.
      const float x = restart->Rect().AnchoredPosition().x;
      (void)animator->StartAnimation(engine::Vec2{x, IsRestartButtonVisible ? ShownY : HiddenY});
    }
}

engine::async::Task<void> ActionBarController::StartAppear() {
  return engine::async::CompletedTask();
}

engine::async::Task<void> ActionBarController::StartDisappear() {
  return engine::async::CompletedTask();
}

}  // namespace brelvin
