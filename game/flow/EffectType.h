#pragma once

#include <cstdint>

namespace brelvin {

// What a turn card lets the player do besides writing its number. The values are the card's own and never
// change: they are the order the effects are drawn and named in.
enum class EffectType : std::int32_t {
  Surveyor = 0,
  RealEstateAgent = 1,
  Landscaper = 2,
  PoolManufacturer = 3,
  TempAgency = 4,
  Bis = 5,
};

}  // namespace brelvin
