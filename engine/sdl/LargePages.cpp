#include "engine/sdl/LargePages.h"

#include <SDL.h>

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>

namespace engine {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

SDL_malloc_func g_malloc = nullptr;
SDL_calloc_func g_calloc = nullptr;
SDL_realloc_func g_realloc = nullptr;
SDL_free_func g_free = nullptr;

// Whether SDL allocates with the C library's own functions: only then may a block come from another of
// them. SDL's own functions are (its X11 video hands the pixels it allocates to Xlib, which frees them with
// free()); functions set by someone else before us may not be.
bool g_cLibrary = false;

void* Malloc(std::size_t size) {
  if (!g_cLibrary || size < kLargePageBlock || size > SIZE_MAX - kHugePage) {
    void* block = g_malloc(size);
    AdviseLargePages(block, size);
    return block;
  }
  // On whole huge pages: a block the C library maps where it likes would start and end in small ones
  // (a 5 MB texture holds one huge page, and faults in the rest 4 KiB at a time). Still the C library's
  // own block, which free() and realloc() take as any other.
  void* block = nullptr;
  const std::size_t whole = (size + kHugePage - 1) & ~(std::size_t{kHugePage} - 1);
  if (posix_memalign(&block, kHugePage, whole) != 0) return g_malloc(size);
  AdviseLargePages(block, whole);
  return block;
}

void* Calloc(std::size_t count, std::size_t size) {
  void* block = g_calloc(count, size);
  // An overflowing count * size was refused by calloc itself.
  if (block && size != 0 && count <= SIZE_MAX / size) AdviseLargePages(block, count * size);
  return block;
}

void* Realloc(void* block, std::size_t size) {
  // A grown block may have been moved to new pages; those already written are left as they are.
  void* moved = g_realloc(block, size);
  if (moved != block) AdviseLargePages(moved, size);
  return moved;
}

void Free(void* block) {
  g_free(block);
}

}  // namespace

void AdviseLargePages(void* block, std::size_t size) {
#if defined(MADV_HUGEPAGE)
  if (!block || size < kLargePageBlock) return;
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + size) & ~(kHugePage - 1);
  if (last <= first) return;
  // Only a hint: where the kernel has no huge pages to give (or gives none on request), the block keeps its
  // small pages and nothing else changes.
  static_cast<void>(madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE));
#else
  static_cast<void>(block);
  static_cast<void>(size);
#endif
}

bool UseLargePagesForSdl() {
  // Every block is still the C library's: one allocated before this call is freed as well after it.
#if defined(M_MMAP_THRESHOLD) && defined(M_TRIM_THRESHOLD)
  // Blocks this large are always mapped afresh, and so untouched when asked for huge pages: the C library
  // would otherwise raise its threshold after the first such block is freed and serve the next ones from its
  // heap. Fixing the threshold stops its trim threshold following it, so that is set as it would have been
  // (twice the threshold): the heap keeps its free top for the next smaller blocks.
  static_cast<void>(mallopt(M_MMAP_THRESHOLD, static_cast<int>(kLargePageBlock)));
  static_cast<void>(mallopt(M_TRIM_THRESHOLD, static_cast<int>(2 * kLargePageBlock)));
#endif
  // Once: asked again, SDL's functions would be these very ones, each calling itself.
  static const bool installed = [] {
    SDL_GetMemoryFunctions(&g_malloc, &g_calloc, &g_realloc, &g_free);
    if (!g_malloc || !g_calloc || !g_realloc || !g_free) return false;
    SDL_malloc_func originalMalloc = nullptr;
    SDL_calloc_func originalCalloc = nullptr;
    SDL_realloc_func originalRealloc = nullptr;
    SDL_free_func originalFree = nullptr;
    SDL_GetOriginalMemoryFunctions(&originalMalloc, &originalCalloc, &originalRealloc, &originalFree);
    g_cLibrary = g_malloc == originalMalloc && g_calloc == originalCalloc && g_realloc == originalRealloc &&
                 g_free == originalFree;
    return SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0;
  }();
  return installed;
}

}  // namespace engine
