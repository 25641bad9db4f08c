#pragma once

#include "core/persistence/IData.h"

#include <cstdint>

namespace brelvin {

// The save record of one trick bonus: what the player chose.
struct TrickBonusData : IData {
  std::int32_t SelectedIndex = 0;
};

}  // namespace brelvin
