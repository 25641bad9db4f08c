#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace brelvin {

class RailController;

// The strip's own presses: a press writes the centred entry, the release confirms it (or, for a tap on an
// entry beside the middle, brings that entry to the middle).
class RailStripInput : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IPointerUpHandler {
 public:
  engine::Ref<RailController> Rail;

  void OnPointerDown(engine::PointerEventData& eventData) override;
  void OnPointerUp(engine::PointerEventData& eventData) override;
};

}  // namespace brelvin
