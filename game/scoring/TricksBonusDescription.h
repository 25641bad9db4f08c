#pragma once

#include <cstdint>

namespace brelvin {

// One option of a Halloween trick bonus.
struct TricksBonusDescription {
  std::int32_t PoolBonusCount = 0;       // extra pools granted
  std::int32_t LandscapeBonusCount = 0;  // carried with the option; no rule reads it
  std::int32_t BisBonusCount = 0;        // penalty-free bis granted

  friend bool operator==(const TricksBonusDescription&, const TricksBonusDescription&) = default;
};

}  // namespace brelvin
