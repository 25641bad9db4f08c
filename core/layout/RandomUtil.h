#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <stdexcept>
#include <vector>

namespace brelvin {

// The app's one random source: card decks and plan draws share it. Seeded from the clock at first use;
// tests seed it to replay a draw.
class RandomUtil {
 public:
  static std::mt19937& Rand();
  static void Seed(std::uint32_t seed);

  // Removes a uniformly drawn element and returns it. An empty list is a caller's fault.
  template <typename T>
  static T RemoveRandom(std::vector<T>& list) {
    if (list.empty()) throw std::out_of_range("RemoveRandom on an empty list");
    std::uniform_int_distribution<std::size_t> pick(0, list.size() - 1);
    const std::size_t index = pick(Rand());
    T item = std::move(list[index]);
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(index));
    return item;
  }
};

}  // namespace brelvin
