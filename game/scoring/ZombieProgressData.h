#pragma once

#include "core/persistence/IData.h"

#include <cstdint>

namespace brelvin {

// The save record of one zombie path.
struct ZombieProgressData : IData {
  std::int32_t Progress = 0;
};

}  // namespace brelvin
