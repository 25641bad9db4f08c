#include "core/interaction/GlobalPointerUpEvent.h"

#include "engine/rx/Subject.h"

namespace brelvin {

namespace {
engine::rx::Subject<std::optional<engine::PointerEventData>>& Subject() {
  static engine::rx::Subject<std::optional<engine::PointerEventData>> subject;
  return subject;
}
}  // namespace

engine::rx::Observable<std::optional<engine::PointerEventData>> GlobalPointerUpEvent::OnPointerUpObservable() {
  return Subject().AsObservable();
}

void GlobalPointerUpEvent::Add(const engine::PointerEventData* eventData) {
  std::optional<engine::PointerEventData> item;
  if (eventData) item = *eventData;
  Subject().OnNext(item);
}

}  // namespace brelvin
