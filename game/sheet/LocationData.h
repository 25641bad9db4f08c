#pragma once

#include "core/persistence/IData.h"

#include <cstdint>

namespace brelvin {

// The saved state of one house. The printed marks other than the pool spot are layout data and not saved.
struct LocationData : IData {
  std::int32_t RowNumber = 0;
  std::int32_t Index = 0;
  bool IsTemporary = false;
  bool IsAllowed = false;
  std::int32_t StreetNumber = -1;
  bool HasPool = false;
  bool IsPoolValid = false;
  bool IsRoundabout = false;
  bool IsInfested = false;
  bool IsBis = false;
  bool UsedInHousingEstate = false;
  bool HasBarricade = false;
  bool IsTrick = false;
  bool BisPenaltyFree = false;
};

}  // namespace brelvin
