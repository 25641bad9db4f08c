#pragma once

#include "game/flow/EffectType.h"

#include <cstdint>

namespace brelvin {

// The face of one turn card: the number to write and the effect that comes with it.
struct CardState {
  std::int32_t StreetNumber = 0;
  EffectType Effect = EffectType::Surveyor;

  friend bool operator==(const CardState&, const CardState&) = default;
};

}  // namespace brelvin
