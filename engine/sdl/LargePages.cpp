#include "engine/sdl/LargePages.h"

#include <SDL.h>

#include <malloc.h>
#include <sys/mman.h>

#include <cstdint>

namespace engine {
namespace {

constexpr std::uintptr_t kHugePage = std::uintptr_t{2} << 20;

SDL_malloc_func g_malloc = nullptr;
SDL_calloc_func g_calloc = nullptr;
SDL_realloc_func g_realloc = nullptr;
SDL_free_func g_free = nullptr;

void* Malloc(std::size_t size) {
  void* block = g_malloc(size);
  AdviseLargePages(block, size);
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
    return SDL_SetMemoryFunctions(Malloc, Calloc, Realloc, Free) == 0;
  }();
  return installed;
}

}  // namespace engine
