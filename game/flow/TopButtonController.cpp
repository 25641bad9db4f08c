#include "game/flow/TopButtonController.h"

#include "engine/anim/Animator.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"

namespace brelvin {

void TopButtonController::Start() {
  _partsTaken = false;
  TakeParts();
}

// The parts are taken when the button starts, or at its first use by a step that reaches it earlier.
void TopButtonController::TakeParts() {
  if (_partsTaken) return;
  _partsTaken = true;
  _animator = GetComponent<engine::Animator>();
  _button = GetComponent<engine::Button>();
}

void TopButtonController::SetEnable(bool isEnable) {
  TakeParts();
  if (engine::Button* button = _button.Get()) button->SetInteractable(isEnable);
}

void TopButtonController::StartAppear() {
  TakeParts();
  if (_isVisible) return;
  _isVisible = true;
  if (engine::Animator* animator = _animator.Get()) animator->Play(AppearState);
}

void TopButtonController::StartDisappear() {
  TakeParts();
  if (!_isVisible) return;
  _isVisible = false;
  if (engine::Animator* animator = _animator.Get()) animator->Play(DisappearState);
}

}  // namespace brelvin
