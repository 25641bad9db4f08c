#pragma once

#include <cstddef>

namespace engine {

// The frame, the map's texture and a few other pixel buffers are several megabytes each, made and zeroed
// as the app starts; on 4 KiB pages each one costs over a thousand page faults (about 2 us each on a
// virtual machine, a few milliseconds per buffer). Where the kernel offers transparent huge pages on
// request, blocks this large are asked for them: a handful of faults each.
constexpr std::size_t kLargePageBlock = std::size_t{4} << 20;

// Makes SDL's allocations of kLargePageBlock bytes and more (surfaces, textures, and what SDL_image and
// SDL_ttf allocate through SDL) ask for huge pages, on whole ones: such a block starts on a 2 MiB boundary
// and its size is rounded up to whole huge pages (at most 2 MiB more, untouched until written). Every block
// stays the C library's own, from its allocator and freed by its free(), so memory that SDL hands to
// another library to free (an X11 image) is freed as before, and blocks allocated before the call are freed
// the same way after it. To be called early, before SDL has made its large blocks. Once per process; later
// calls change nothing. Returns false (and changes nothing) where SDL refuses new memory functions.
bool UseLargePagesForSdl();

// Asks for huge pages over the whole 2 MiB pages of a block just allocated and not yet written. Blocks
// below kLargePageBlock, and kernels without the request, are left as they are; it never changes the
// block's contents or who frees it.
void AdviseLargePages(void* block, std::size_t size);

}  // namespace engine
