#pragma once

#include "core/persistence/IData.h"

namespace brelvin {

// The save record of one bullet of the zombie map.
struct BulletData : IData {
  bool IsUsed = false;
};

}  // namespace brelvin
