/*
 * Passes pointer releases through one subject kept as a service of the app context, so Add reaches
 * the subscribers that used the same context.
 */
#include "core/interaction/GlobalPointerUpEvent.h"

#include "engine/AppContext.h"
#include "engine/rx/Subject.h"

namespace brelvin {

namespace {
struct PointerUps {
  engine::rx::Subject<std::optional<engine::PointerEventData>> subject;
};
}  // namespace

engine::rx::Observable<std::optional<engine::PointerEventData>> GlobalPointerUpEvent::OnPointerUpObservable(
    engine::AppContext& context) {
  return context.Service<PointerUps>().subject.AsObservable();
}

void GlobalPointerUpEvent::Add(engine::AppContext& context, const engine::PointerEventData* eventData) {
  std::optional<engine::PointerEventData> item;
  // The event is copied; a null one still sends an item, left empty.
  if (eventData) item = *eventData;
  context.Service<PointerUps>().subject.OnNext(item);
}

}  // namespace brelvin
