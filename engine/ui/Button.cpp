/*
 * Turns pointer events into a pressed state, a click and a tint on the target graphic. Press and
 * hover are separate flags, so leaving a held button shows it normal and coming back shows it
 * pressed again. ApplyTint picks one tint from the current flags and records the interactability
 * it showed; Update compares against that record.
 */
#include "engine/ui/Button.h"

#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::SetInteractable(bool value) {
  if (_interactable == value) return;
  _interactable = value;
  // Dropping the press keeps a button made interactable again mid-hold from showing the pressed
  // tint.
  if (!value) _pressed = false;
  ApplyTint();
}

bool Button::IsInteractable() const {
  return _interactable && CanvasGroup::AllowsInteraction(GetObject());
}

Graphic* Button::TargetGraphic() const {
  // Once a target was set, even to null, the object's own graphic is no longer the fallback.
  return _targetSet ? _target.Get() : GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
  // ApplyTint only reaches the current target, so the old one would keep its last tint.
  if (Graphic* old = TargetGraphic(); old && old != graphic) old->SetTint({1, 1, 1, 1});
  _target = graphic;
  _targetSet = true;
  ApplyTint();
}

void Button::SetPressedTint(Color tint) {
  _pressedTint = tint;
  ApplyTint();
}

void Button::SetDisabledTint(Color tint) {
  _disabledTint = tint;
  ApplyTint();
}

void Button::ApplyTint() {
  // Recorded before the null check, or Update would call this every frame while there is no
  // target.
  _shownInteractable = IsInteractable();
  Graphic* target = TargetGraphic();
  if (!target) return;
  if (!_shownInteractable)
    target->SetTint(_disabledTint);
  else if (IsPressed())
    target->SetTint(_pressedTint);
  else
    target->SetTint({1, 1, 1, 1});
}

void Button::OnPointerDown(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  _pressed = true;
  _inside = true;
  ApplyTint();
}

void Button::OnPointerUp(PointerEventData& /*eventData*/) {
  _pressed = false;
  ApplyTint();
}

void Button::OnPointerClick(PointerEventData& eventData) {
  if (eventData.button != PointerButton::Left || !IsInteractable()) return;
  _onClick.Raise();
}

void Button::OnPointerEnter(PointerEventData& /*eventData*/) {
  _inside = true;
  ApplyTint();
}

void Button::OnPointerExit(PointerEventData& /*eventData*/) {
  _inside = false;
  ApplyTint();
}

void Button::OnEnable() {
  ApplyTint();
}

void Button::OnDisable() {
  _pressed = false;
  _inside = false;
  if (Graphic* target = TargetGraphic()) target->SetTint({1, 1, 1, 1});
}

void Button::Update(float /*dt*/) {
  // A canvas group above may have changed interactability without telling the button.
  if (IsInteractable() != _shownInteractable) ApplyTint();
}

}  // namespace engine
