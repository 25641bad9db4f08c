#pragma once

#include "engine/ui/PointerEventData.h"

namespace brelvin {

class ISelectable;

// One press on a selectable element: the element and the pointer (only its screen position is read).
class SelectionEventData {
 public:
  SelectionEventData(ISelectable* sender, const engine::PointerEventData& pointerEventData)
      : _sender(sender), _pointerEventData(pointerEventData) {}

  ISelectable* Sender() const { return _sender; }
  const engine::PointerEventData& PointerEventData() const { return _pointerEventData; }

 private:
  ISelectable* _sender;
  engine::PointerEventData _pointerEventData;
};

}  // namespace brelvin
