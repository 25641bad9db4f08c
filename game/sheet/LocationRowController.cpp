/*
 * Binds models to a street's views in one pass started by OnValidate; without a street model
 * nothing is wired.
 */
#include "game/sheet/LocationRowController.h"

#include "engine/scene/Object.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/LocationController.h"

#include <cstddef>

namespace brelvin {

void LocationRowController::OnValidate() {
  WireViews();
}

void LocationRowController::WireViews() {
  LocationRowModel* street = Model();
  if (!street) return;
  const std::size_t houses = street->Locations.Count();
  const auto locationViews = GetObject().GetComponentsInChildren<LocationController>(false);
  for (std::size_t i = 0; i < locationViews.size() && i < houses; ++i)
    locationViews[i]->SetModel(street->Locations[i]);
  const auto fenceViews = GetObject().GetComponentsInChildren<FenceController>(false);
  // An empty slot gives its fence view nothing but still uses up a position, so the fences after
  // it stay aligned.
  for (std::size_t i = 0; i < fenceViews.size() && i < houses; ++i)
    if (LocationModel* house = street->Locations[i]) fenceViews[i]->SetModel(house->Fence());
}

}  // namespace brelvin
