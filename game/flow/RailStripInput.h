#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace brelvin {

class RailController;

// The strip's own presses: a press writes the centred entry, the release confirms it (or, for a tap on an
// entry beside the middle, brings that entry to the middle). The first finger down owns the strip until it
// lifts: another finger's press and release on it meanwhile are no taps. A cancelled press confirms nothing.
class RailStripInput : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
 public:
  engine::Ref<RailController> Rail;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;

 private:
  int _pointer = 0;
  bool _held = false;
};

}  // namespace brelvin
