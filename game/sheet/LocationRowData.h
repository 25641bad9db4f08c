#pragma once

#include "core/persistence/IData.h"

#include <cstdint>
#include <vector>

namespace brelvin {

// The saved fill order of one street: the positions of its houses in the order they received a number.
struct LocationRowData : IData {
  std::vector<std::int32_t> FillOrder;
};

}  // namespace brelvin
