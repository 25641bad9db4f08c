#pragma once

#include "core/persistence/IData.h"

#include <string>

namespace brelvin {

// The save record of the town's name.
struct CityTitleData : IData {
  std::string Title;
};

}  // namespace brelvin
