/*
 * Keeps one generator in a function-local static, built on the first call; Rand hands out a
 * reference, so draws advance shared state.
 */
#include "core/layout/RandomUtil.h"

#include <chrono>

namespace brelvin {

namespace {
std::mt19937& Generator() {
  static std::mt19937 generator(
      static_cast<std::uint32_t>(std::chrono::high_resolution_clock::now().time_since_epoch().count()));
  return generator;
}
}  // namespace

std::mt19937& RandomUtil::Rand() {
  return Generator();
}
void RandomUtil::Seed(std::uint32_t seed) {
  Generator().seed(seed);
}

}  // namespace brelvin
