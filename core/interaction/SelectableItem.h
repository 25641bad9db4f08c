#pragma once

#include "core/interaction/ISelectable.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectTransform.h"

namespace brelvin {

// The ready-made selectable element: a press (or, with HandleMouseEnter, a drag into it while the primary
// button is held, so a touch sliding from one element to the next selects the next) is one selection
// event; its release goes to the global pointer-up stream. The enter that the event system sends along with
// a press is part of that press, not a drag into the element: one press is one selection event.
class SelectableItem : public engine::Component,
                       public ISelectable,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler,
                       public engine::IPointerEnterHandler {
 public:
  // The press area a sheet element gets at least, in pixels (about 7 mm on a phone: the platform layer
  // reports no density, so a pixel counts as a dp). Given to the element's own picture, or to the clear
  // press areas among its children where its picture lets presses through.
  static constexpr float kMinimumPressSize = 24;

  engine::rx::Event<SelectableItem&> Selected;
  bool HandleMouseEnter = true;

  // Off for an element drawn inside something smaller that takes presses of its own.
  bool GrowsPressArea() const { return _growsPressArea; }
  void SetGrowsPressArea(bool grows);

  // The frame's rectangle and the panels' anchor; this object's own rectangle unless laid out otherwise.
  engine::RectTransform* SelectionIndicatorRect() const override;
  engine::RectTransform* SelectionPanelRect() const override;
  void SetSelectionIndicatorRect(engine::RectTransform* rect) { _selectionIndicatorRect = rect; }
  void SetSelectionPanelRect(engine::RectTransform* rect) { _selectionPanelRect = rect; }

  engine::rx::Observable<SelectionEventData> SelectedObservable() const override { return _selectedSubject; }

  void OnEnable() override;
  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
  void OnPointerEnter(engine::PointerEventData& eventData) override;

 private:
  void Select(const engine::PointerEventData& eventData);

  engine::Ref<engine::RectTransform> _selectionIndicatorRect;
  engine::Ref<engine::RectTransform> _selectionPanelRect;
  engine::rx::Subject<SelectionEventData> _selectedSubject;
  bool _growsPressArea = true;
};

}  // namespace brelvin
