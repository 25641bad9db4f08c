#pragma once

#include "engine/rx/Observable.h"
#include "engine/ui/PointerEventData.h"

#include <optional>

namespace engine {
class AppContext;
}

namespace brelvin {

// One stream per app of pointer releases, wherever they happen: the frame handler reports every release it
// sees, and elements may report their own; an item may be absent (the frame handler has no event to give).
class GlobalPointerUpEvent {
 public:
  static engine::rx::Observable<std::optional<engine::PointerEventData>> OnPointerUpObservable(
      engine::AppContext& context);
  // `eventData` may be null.
  static void Add(engine::AppContext& context, const engine::PointerEventData* eventData);
};

}  // namespace brelvin
