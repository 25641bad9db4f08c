#pragma once

#include "core/models/CheckableValue.h"
#include "core/persistence/IData.h"

#include <vector>

namespace brelvin {

// The save record of one street's park slots: every slot, printed values included.
struct LandscaperData : IData {
  std::vector<CheckableValue> CheckableValues;
};

}  // namespace brelvin
