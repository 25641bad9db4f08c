#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace brelvin {

class LocationController;
class SelectableItem;

// Marks a house of the sheet for the turn flow, which finds the houses through it: the house's view and the
// item a press on the house goes to.
class HouseController : public engine::Component {
 public:
  engine::Ref<LocationController> Location;
  engine::Ref<SelectableItem> Selectable;
};

}  // namespace brelvin
