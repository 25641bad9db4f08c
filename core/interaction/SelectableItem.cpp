/*
 * Turns presses and drags into selection notices and passes releases on to the global pointer-up
 * stream. Select raises the event first and the observable second. OnEnable applies the minimum
 * press area, and SetGrowsPressArea calls it again so that a change takes effect at once.
 */
#include "core/interaction/SelectableItem.h"

#include "core/interaction/GlobalPointerUpEvent.h"
#include "engine/AppContext.h"
#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace brelvin {

engine::RectTransform* SelectableItem::SelectionIndicatorRect() const {
  if (auto* rect = _selectionIndicatorRect.Get()) return rect;
  return &Rect();
}

engine::RectTransform* SelectableItem::SelectionPanelRect() const {
  if (auto* rect = _selectionPanelRect.Get()) return rect;
  return &Rect();
}

void SelectableItem::Select(const engine::PointerEventData& eventData) {
  if (Selected.HasHandlers()) Selected.Raise(*this);
  _selectedSubject.OnNext(SelectionEventData(this, eventData));
}

void SelectableItem::SetGrowsPressArea(bool grows) {
  _growsPressArea = grows;
  // A disabled element picks the new value up when it is next enabled.
  if (IsActiveAndEnabled()) OnEnable();
}

void SelectableItem::OnEnable() {
  // Zero replaces a minimum set earlier, so the growth can be turned off again.
  const float size = _growsPressArea ? kMinimumPressSize : 0;
  engine::Graphic* graphic = Rect().GetGraphic();
  if (graphic && graphic->RaycastTarget()) {
    graphic->SetMinimumPressSize(size);
    return;
  }
  // A child that is itself a selectable item is left out, as it sets its own size.
  for (const auto& child : GetObject().Children())
    if (engine::Graphic* area = child->Rect().GetGraphic();
        area && area->RaycastTarget() && !child->GetComponent<SelectableItem>())
      area->SetMinimumPressSize(size);
}

void SelectableItem::OnPointerDown(engine::PointerEventData& eventData) {
  Select(eventData);
}

void SelectableItem::OnPointerEnter(engine::PointerEventData& eventData) {
  const bool draggedIn = eventData.phase == engine::PointerPhase::Move && eventData.buttonHeld;
  if (HandleMouseEnter && draggedIn && eventData.button == engine::PointerButton::Left) Select(eventData);
}

void SelectableItem::OnPointerUp(engine::PointerEventData& eventData) {
  GlobalPointerUpEvent::Add(Context(), &eventData);
}

}  // namespace brelvin
