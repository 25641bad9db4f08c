/*
 * Forwards a release to the global pointer-up stream when the object that took the press has no
 * active component that reports it, and keeps listening to the event system from enable to
 * disable.
 */
#include "core/interaction/PointerUpGlobalHandler.h"

#include "core/interaction/GlobalPointerUpEvent.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/SelectableItem.h"
#include "engine/AppContext.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"

namespace brelvin {

bool PointerUpGlobalHandler::ReportsItsRelease(const engine::Object& pressed) {
  for (const auto& c : pressed.Components()) {
    // A disabled component does not count as reporting, so on its own it leaves the release to be
    // forwarded.
    if (!c->IsActiveAndEnabled()) continue;
    if (dynamic_cast<const SelectableItem*>(c.get())) return true;
    if (const auto* handler = dynamic_cast<const PointerHandler*>(c.get());
        handler && handler->GenerateGlobalSelectableOpenEvent)
      return true;
  }
  return false;
}

void PointerUpGlobalHandler::OnEnable() {
  engine::EventSystem* events = Context().CurrentEventSystem();
  if (!events) return;  // a scene without an event system has no releases to hear
  _releases = events->PointerReleasedObservable().Subscribe([this](const engine::PointerEventData& release) {
    const engine::Object* pressed = release.pointerPress.Get();
    // Without a pressed object, as over the background, the release is forwarded too.
    if (pressed && ReportsItsRelease(*pressed)) return;
    GlobalPointerUpEvent::Add(Context(), nullptr);
  });
}

void PointerUpGlobalHandler::OnDisable() {
  _releases.Dispose();
}

}  // namespace brelvin
