/*
 * Overrides the base's Count hook with the bunker capacity count that the row model itself
 * reports.
 */
#pragma once

#include "game/scoring/BunkerCapacityCountController.h"
#include "game/sheet/LocationRowModel.h"

namespace brelvin {

// One street's bunker capacity.
class RowBunkerCapacityCountController : public BunkerCapacityCountController<LocationRowModel> {
 protected:
  std::int32_t Count(const LocationRowModel& model) const override { return model.BunkerCapacityCount(); }
};

}  // namespace brelvin
