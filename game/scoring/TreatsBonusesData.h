#pragma once

#include "core/persistence/IData.h"

#include <cstdint>
#include <vector>

namespace brelvin {

// The save record of the Halloween treats bonus: which printed scores are struck and which one is kept.
struct TreatsBonusesData : IData {
  std::int32_t SelectedIndex = -1;
  std::vector<bool> Strokes;
};

}  // namespace brelvin
