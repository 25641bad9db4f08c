#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace brelvin {

// The value of one entry of the number rail: a number, whether it is a bis copy of a neighbour's, and
// whether that bis is free of the bis penalty (a trick bonus pays for it).
//
// Entries are ordered by number; for one number the plain entry comes first, then the bis, then the
// penalty-free bis.
class HouseNumber {
 public:
  HouseNumber(std::int32_t number, bool isBis, bool isPenaltyFree)
      : Number(number), IsBis(isBis), IsPenaltyFree(isPenaltyFree) {}

  std::int32_t Number;
  bool IsBis;
  bool IsPenaltyFree;

  // The number alone: the rail entry draws the bis and penalty-free marks itself.
  std::string ToString() const { return std::to_string(Number); }

  bool operator==(const HouseNumber&) const = default;
  std::strong_ordering operator<=>(const HouseNumber& other) const {
    if (auto c = Number <=> other.Number; c != 0) return c;
    if (auto c = IsBis <=> other.IsBis; c != 0) return c;
    return IsPenaltyFree <=> other.IsPenaltyFree;
  }
  // -1, 0 or 1 as the order above says.
  int CompareTo(const HouseNumber& other) const {
    const auto c = *this <=> other;
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
  }
};

}  // namespace brelvin

template <>
struct std::hash<brelvin::HouseNumber> {
  std::size_t operator()(const brelvin::HouseNumber& h) const noexcept {
    return std::hash<std::int32_t>{}(h.Number) * 4u + (h.IsBis ? 2u : 0u) + (h.IsPenaltyFree ? 1u : 0u);
  }
};
