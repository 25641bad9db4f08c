#pragma once

#include "core/persistence/IData.h"

namespace brelvin {

// The saved direction of a street's ice-cream truck.
struct TruckData : IData {
  bool IsTruckReverse = false;
};

}  // namespace brelvin
