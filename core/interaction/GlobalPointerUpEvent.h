#pragma once

#include "engine/rx/Observable.h"
#include "engine/ui/PointerEventData.h"

#include <optional>

namespace brelvin {

// One process-wide stream of pointer releases, wherever they happen. Elements report their own releases and
// the frame handler reports every release it sees, so one physical release may arrive more than once; an
// item may be absent (the frame handler has no event to give).
class GlobalPointerUpEvent {
 public:
  static engine::rx::Observable<std::optional<engine::PointerEventData>> OnPointerUpObservable();
  // `eventData` may be null.
  static void Add(const engine::PointerEventData* eventData);
};

}  // namespace brelvin
