// RowHash's AVX2 build. This file alone is compiled with -mavx2 (engine/CMakeLists.txt), and it is called
// only where the processor has AVX2: it includes nothing that could leave a shared inline function
// compiled for AVX2 behind for the rest of the program to pick up.
#if defined(__x86_64__)

#include "engine/render/RowHash.h"

#if !defined(__AVX2__)
#error "compile this file with -mavx2"
#endif

#define XXH_INLINE_ALL
#include <xxhash.h>

namespace engine::render {

#define BRELVIN_ROW_HASH Avx2
#include "engine/render/RowHashBody.inc"
#undef BRELVIN_ROW_HASH

}  // namespace engine::render

#endif
