#pragma once

#include <cstdint>

namespace brelvin {

// Whether and how a city plan was scored.
enum class PlanScoreStatus : std::int32_t {
  None = 0,  // not completed
  Min = 1,   // completed while approved: worth MinPoints
  Max = 2,   // completed while not approved: worth MaxPoints
};

}  // namespace brelvin
