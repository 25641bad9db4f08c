#pragma once

#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

// A pressable control: raises OnClick when a press is released over it, while it is interactable (its own
// flag and every canvas group above it). While held it tints its target graphic (the graphic on its object
// unless another is set) with the pressed tint; when not interactable, with the disabled tint.
class Button : public Component,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler {
 public:
  rx::Event<>& OnClick() { return _onClick; }

  bool Interactable() const { return _interactable; }
  void SetInteractable(bool value);
  // Its own flag and the canvas groups above it.
  bool IsInteractable() const;
  bool IsPressed() const { return _pressed && _inside; }

  Graphic* TargetGraphic() const;
  void SetTargetGraphic(Graphic* graphic);
  Color PressedTint() const { return _pressedTint; }
  void SetPressedTint(Color tint);
  Color DisabledTint() const { return _disabledTint; }
  void SetDisabledTint(Color tint);

  void OnPointerDown(PointerEventData& eventData) override;
  void OnPointerUp(PointerEventData& eventData) override;
  void OnPointerClick(PointerEventData& eventData) override;
  void OnPointerEnter(PointerEventData& eventData) override;
  void OnPointerExit(PointerEventData& eventData) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

 private:
  void ApplyTint();

  rx::Event<> _onClick;
  bool _interactable = true;
  bool _pressed = false;
  bool _inside = false;
  bool _shownInteractable = true;
  Ref<Graphic> _target;
  bool _targetSet = false;
  Color _pressedTint{0.78f, 0.78f, 0.78f, 1};
  Color _disabledTint{0.78f, 0.78f, 0.78f, 0.5f};
};

}  // namespace engine
