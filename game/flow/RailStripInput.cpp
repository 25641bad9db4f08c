#include "game/flow/RailStripInput.h"

#include "engine/ui/PointerEventData.h"
#include "game/flow/RailController.h"

namespace brelvin {

void RailStripInput::OnPointerDown(engine::PointerEventData& /*eventData*/) {
  if (RailController* rail = Rail.Get()) rail->SelectNumber();
}

void RailStripInput::OnPointerUp(engine::PointerEventData& eventData) {
  RailController* rail = Rail.Get();
  if (!rail) return;
  if (!eventData.dragging) rail->GoToEntryAt(eventData.position);
  rail->ReleaseNumber();
}

}  // namespace brelvin
