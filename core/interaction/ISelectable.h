#pragma once

#include "core/interaction/ISelectablePositions.h"
#include "core/interaction/SelectionEventData.h"
#include "engine/rx/Observable.h"

namespace brelvin {

// A sheet element that can be pressed to select it: one item per press.
class ISelectable : public ISelectablePositions {
 public:
  virtual engine::rx::Observable<SelectionEventData> SelectedObservable() const = 0;
};

}  // namespace brelvin
