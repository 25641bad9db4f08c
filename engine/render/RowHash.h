#pragma once

#include <cstddef>
#include <cstdint>

namespace engine::render {

// XXH3 (64 bits) of rows of bytes taken as one run, whatever the gap between them: the cache files'
// checksum. Built twice, for the processors every build runs on and for those with AVX2 (three times
// faster), and the one to use is picked once, when the program loads.
class RowHash {
 public:
  using Function = std::uint64_t (*)(const void* rows, std::ptrdiff_t pitch, std::size_t rowBytes, int count,
                                     std::uint64_t seed);
  static std::uint64_t Portable(const void* rows, std::ptrdiff_t pitch, std::size_t rowBytes, int count,
                                std::uint64_t seed);
  // Only where the processor has AVX2 (Best() says); the portable one elsewhere.
  static std::uint64_t Avx2(const void* rows, std::ptrdiff_t pitch, std::size_t rowBytes, int count,
                            std::uint64_t seed);
  static Function Best();
};

}  // namespace engine::render
