#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Animator;
class Button;
}  // namespace engine

namespace brelvin {

// A button at the top of the screen whose pressable state the game state controller drives (the validate
// button follows the step's CanValidate). It slides in and out through its animation states.
//
// The scene provides, on the same object: the engine::Button, and an engine::Animator with the states
// "Appear" and "Disappear" (optional: without it the button only tracks IsVisible).
class TopButtonController : public engine::Component {
 public:
  static constexpr const char* AppearState = "Appear";
  static constexpr const char* DisappearState = "Disappear";

  bool IsVisible() const { return _isVisible; }

  void EnableButton() { SetEnable(true); }
  void DisableButton() { SetEnable(false); }
  void SetEnable(bool isEnable);

  // Each plays its state only when the button is not already in that state of visibility.
  void StartAppear();
  void StartDisappear();

 protected:
  void Start() override;

 private:
  void TakeParts();

  engine::Ref<engine::Animator> _animator;
  engine::Ref<engine::Button> _button;
  bool _isVisible = false;
  bool _partsTaken = false;
};

}  // namespace brelvin
