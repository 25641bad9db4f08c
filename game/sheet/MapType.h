#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace brelvin {

// The seven map variants of the game. The values are stored in the layout data; never renumber them.
enum class MapType : std::int32_t {
  Standard = 0,
  EasterEggHunt = 1,
  Doomsday = 2,
  Zombie = 3,
  IceCreamTruck = 4,
  Halloween = 5,
  Winter = 6,
};

// "Standard", "EasterEggHunt", ... as written in the layout data.
std::string_view ToString(MapType type);
std::optional<MapType> ParseMapType(std::string_view text);

}  // namespace brelvin
