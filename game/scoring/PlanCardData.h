#pragma once

#include "core/persistence/IData.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace brelvin {

// The save record of a city plan card: what it asks for, what it is worth, and whether it was scored, so a
// completed plan keeps its points after a restart.
struct PlanCardData : IData {
  std::int32_t MaxPoints = 0;
  std::int32_t MinPoints = 0;
  std::vector<std::int32_t> PlanSizes;
  std::int32_t ScoreStatus = 0;  // PlanScoreStatus
  bool IsApproved = false;
  // The points the player chose by hand on the free sheet, which the computation leaves alone; absent
  // while the plan is scored by the streets.
  std::optional<std::int32_t> HandScore;
};

}  // namespace brelvin
