#pragma once

#include "core/persistence/IData.h"

#include <optional>

namespace brelvin {

// The save record of one street's cream-cone bonus: undecided (null), won or lost.
struct CreamConeBonusData : IData {
  std::optional<bool> IsChecked;
};

}  // namespace brelvin
