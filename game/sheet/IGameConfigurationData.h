#pragma once

#include "core/persistence/IData.h"

#include <cstdint>

namespace brelvin {

// The saved map selection.
struct IGameConfigurationData : IData {
  std::int32_t SelectedIndex = 0;
};

}  // namespace brelvin
