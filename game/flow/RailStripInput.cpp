/*
 * Turns one finger's press and release on the strip into the rail's select, go-to and release
 * calls.
 */
#include "game/flow/RailStripInput.h"

#include "engine/ui/PointerEventData.h"
#include "game/flow/RailController.h"

namespace brelvin {

void RailStripInput::OnPointerDown(engine::PointerEventData& eventData) {
  if (_held && eventData.pointerId != _pointer) return;
  _held = true;
  _pointer = eventData.pointerId;
  if (RailController* rail = Rail.Get()) rail->SelectNumber();
}

void RailStripInput::OnPointerUp(engine::PointerEventData& eventData) {
  if (!_held || eventData.pointerId != _pointer) return;
  _held = false;
  RailController* rail = Rail.Get();
  if (!rail) return;
  if (eventData.phase == engine::PointerPhase::Cancel) {
    rail->CancelNumberPress();
    return;
  }
  // A release that ends a drag skips this, leaving the position to the scroller.
  if (!eventData.dragging) rail->GoToEntryAt(eventData.position);
  rail->ReleaseNumber();
}

}  // namespace brelvin
