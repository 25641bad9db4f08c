#pragma once

#include "core/persistence/IData.h"

#include <cstdint>

namespace brelvin {

// The save record of a single score.
struct SingleScoreData : IData {
  std::int32_t Score = 0;
};

}  // namespace brelvin
