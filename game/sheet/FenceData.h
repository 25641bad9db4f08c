#pragma once

#include "core/persistence/IData.h"

namespace brelvin {

// The saved state of one fence slot.
struct FenceData : IData {
  bool IsSet = false;
  bool IsTemporary = false;
  bool IsAllowed = false;
  bool IsRoundabout = false;
  bool IsInfested = false;
};

}  // namespace brelvin
