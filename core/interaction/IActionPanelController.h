#pragma once

#include "engine/rx/Observable.h"
#include "engine/rx/Unit.h"
#include "engine/scene/Object.h"

namespace brelvin {

// A panel opened next to a selected element. Each item on CloseRequest asks the panel's creator to end
// the selection.
class IActionPanelController {
 public:
  virtual ~IActionPanelController() = default;
  virtual engine::rx::Observable<engine::rx::Unit> CloseRequest() const = 0;
  virtual engine::Object& PanelObject() const = 0;

  template <typename T>
  T* GetPanelComponent() const {
    return PanelObject().GetComponent<T>();
  }
};

}  // namespace brelvin
