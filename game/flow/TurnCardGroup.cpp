#include "game/flow/TurnCardGroup.h"

#include <limits>
#include <stdexcept>

namespace brelvin {

TurnCardGroup::TurnCardGroup() : _random(std::random_device{}()) {}

std::size_t TurnCardGroup::DrawIndex(std::mt19937& random, std::size_t size) {
  if (size == 0) throw std::out_of_range("a draw from an empty deck");
  // Rejection on the raw 32-bit output: the same sequence of positions from the same seed everywhere, and
  // no position favoured (the values above the last whole multiple of `size` are drawn again).
  const std::uint64_t range = std::uint64_t{std::numeric_limits<std::uint32_t>::max()} + 1;
  const std::uint64_t limit = range - range % size;
  for (;;) {
    const std::uint64_t value = random();
    if (value < limit) return static_cast<std::size_t>(value % size);
  }
}

}  // namespace brelvin
