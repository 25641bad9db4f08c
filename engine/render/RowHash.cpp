#include "engine/render/RowHash.h"

// The whole of xxHash is compiled into this file (nothing to load at run time), for the baseline of the
// processor: SSE2 on x86-64, NEON on 64-bit ARM.
#define XXH_INLINE_ALL
#include <xxhash.h>

namespace engine::render {

#define BRELVIN_ROW_HASH Portable
#include "engine/render/RowHashBody.inc"
#undef BRELVIN_ROW_HASH

#if !defined(__x86_64__)
std::uint64_t RowHash::Avx2(const void* rows, std::ptrdiff_t pitch, std::size_t rowBytes, int count,
                            std::uint64_t seed) {
  return Portable(rows, pitch, rowBytes, count, seed);
}
#endif

RowHash::Function RowHash::Best() {
#if defined(__x86_64__)
  if (__builtin_cpu_supports("avx2")) return &Avx2;
#endif
  return &Portable;
}

}  // namespace engine::render
