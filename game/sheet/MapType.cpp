/*
 * Converts map types to and from their names through one shared table, so both directions agree.
 */
#include "game/sheet/MapType.h"

#include <array>
#include <utility>

namespace brelvin {
namespace {
constexpr std::array<std::pair<MapType, std::string_view>, 7> kNames{{
    {MapType::Standard, "Standard"},
    {MapType::EasterEggHunt, "EasterEggHunt"},
    {MapType::Doomsday, "Doomsday"},
    {MapType::Zombie, "Zombie"},
    {MapType::IceCreamTruck, "IceCreamTruck"},
    {MapType::Halloween, "Halloween"},
    {MapType::Winter, "Winter"},
}};
}  // namespace

// A value without a row gives "Unknown", which ParseMapType does not accept back.
std::string_view ToString(MapType type) {
  for (const auto& [t, name] : kNames)
    if (t == type) return name;
  return "Unknown";
}

// The match is exact, letter case included.
std::optional<MapType> ParseMapType(std::string_view text) {
  for (const auto& [t, name] : kNames)
    if (name == text) return t;
  return std::nullopt;
}

}  // namespace brelvin
