#pragma once

#include "core/persistence/IData.h"

namespace brelvin {

// The saved claim mark of one house's estate segment.
struct HousingEstatePartData : IData {
  bool IsSet = false;
  bool IsTemporary = false;
};

}  // namespace brelvin
