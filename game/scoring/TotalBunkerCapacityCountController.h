/*
 * Plugs the sheet's total into the shared bunker capacity controller by overriding Count, so only
 * the source of the number is given here.
 */
#pragma once

#include "game/scoring/BunkerCapacityCountController.h"
#include "game/sheet/LocationsModel.h"

namespace brelvin {

// The sheet's total bunker capacity.
class TotalBunkerCapacityCountController : public BunkerCapacityCountController<LocationsModel> {
 protected:
  std::int32_t Count(const LocationsModel& model) const override { return model.TotalBunkerCapacityCount(); }
};

}  // namespace brelvin
