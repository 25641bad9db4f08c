/*
 * Passes presses, releases and clicks to this element's own listeners first and then, if Propagate
 * is set, to matching receivers above it. A press also feeds a tap counter when DoubleTap exists,
 * and a release can go on to the global pointer-up stream. The counter relies on Start having
 * subscribed its reset.
 */
#include "core/interaction/PointerHandler.h"

#include "core/interaction/GlobalPointerUpEvent.h"
#include "engine/AppContext.h"
#include "engine/scene/Object.h"

#include <vector>

namespace brelvin {

void PointerHandler::Start() {
  // The count starts again after a quiet window: two presses within it are a double tap.
  if (DoubleTap)
    _tapResetSub = _tapCountSubject.AsObservable()
                       .Throttle(kDoubleTapWindow, Context().Scheduler())
                       .Subscribe([this](const int&) { _tapCount = 0; });
}

template <typename Receiver, typename Call>
void PointerHandler::SendUpwards(Call call) {
  // Held as Refs and checked again before the call, so a receiver that an earlier one destroyed or
  // disabled is skipped.
  std::vector<engine::Ref<engine::Component>> receivers;
  // Starts at the parent, since this element is already handling the event.
  for (engine::Object* o = GetObject().Parent(); o; o = o->Parent())
    for (const auto& c : o->Components())
      if (dynamic_cast<Receiver*>(c.get()) && c->IsActiveAndEnabled()) receivers.emplace_back(c.get());
  // Gathered first: a receiver may change the tree it was found in.
  for (auto& ref : receivers)
    if (engine::Component* c = ref.Get(); c && c->IsActiveAndEnabled()) call(*dynamic_cast<Receiver*>(c));
}

void PointerHandler::OnPointerDown(engine::PointerEventData& eventData) {
  if (PointerDownEvent.HasHandlers()) PointerDownEvent.Raise(*this);
  PointerDown.Raise();
  _pointerDownSubject.OnNext(eventData);
  if (Propagate && GetObject().Parent())
    SendUpwards<engine::IPointerDownHandler>(
        [&](engine::IPointerDownHandler& r) { r.OnPointerDown(eventData); });
  if (DoubleTap) {
    ++_tapCount;
    _tapCountSubject.OnNext(_tapCount);
    // Equality makes a quick series raise this once: presses at 0, 0.2 and 0.4 s count 1, 2 and 3,
    // raise at the second, and reset at about 0.7 s.
    if (_tapCount == 2) DoubleTap->Raise();
  }
}

void PointerHandler::OnPointerUp(engine::PointerEventData& eventData) {
  PointerUp.Raise();
  if (Propagate && GetObject().Parent())
    SendUpwards<engine::IPointerUpHandler>([&](engine::IPointerUpHandler& r) { r.OnPointerUp(eventData); });
  if (GenerateGlobalSelectableOpenEvent) GlobalPointerUpEvent::Add(Context(), &eventData);
}

void PointerHandler::OnPointerClick(engine::PointerEventData& eventData) {
  PointerClick.Raise();
  if (Propagate && GetObject().Parent())
    SendUpwards<engine::IPointerClickHandler>(
        [&](engine::IPointerClickHandler& r) { r.OnPointerClick(eventData); });
}

}  // namespace brelvin
