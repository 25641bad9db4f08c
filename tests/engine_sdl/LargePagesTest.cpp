#include "engine/sdl/LargePages.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

namespace {

using engine::kLargePageBlock;

// The flags the kernel gives the mapping that holds `address` ("hg": huge pages asked for), or nothing when
// no mapping holds it.
std::string FlagsOfMappingAt(const void* address) {
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::ifstream maps("/proc/self/smaps");
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    std::uintptr_t from = 0, to = 0;
    char dash = 0;
    std::istringstream head(line);
    if (head >> std::hex >> from >> dash >> to && dash == '-') {
      inside = from <= at && at < to;
      continue;
    }
    if (inside && line.rfind("VmFlags:", 0) == 0) return line.substr(8);
  }
  return {};
}

bool HugePagesOnRequest() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string modes;
  std::getline(in, modes);
  return modes.find("[madvise]") != std::string::npos || modes.find("[always]") != std::string::npos;
}

const void* FirstHugePageIn(const void* block) {
  const auto start = reinterpret_cast<std::uintptr_t>(block);
  const std::uintptr_t page = std::uintptr_t{2} << 20;
  return reinterpret_cast<const void*>((start + page - 1) & ~(page - 1));
}

TEST(LargePages, SdlBlocksStayTheCLibrarysOwnWhoeverFreesThem) {
  // Made before the memory functions change, freed after: the same library's block either way.
  void* before = SDL_malloc(kLargePageBlock * 2);
  ASSERT_NE(before, nullptr);
  ASSERT_TRUE(engine::UseLargePagesForSdl());
  // Asked again, nothing changes (and nothing calls itself for ever).
  EXPECT_TRUE(engine::UseLargePagesForSdl());
  SDL_free(before);

  // A large block from SDL, on whole huge pages, freed by the C library as X11 frees the pixels of a
  // window's image.
  auto* pixels = static_cast<unsigned char*>(SDL_malloc(kLargePageBlock * 2));
  ASSERT_NE(pixels, nullptr);
  EXPECT_EQ(reinterpret_cast<std::uintptr_t>(pixels) % (std::uintptr_t{2} << 20), 0u);
  std::memset(pixels, 0x5A, kLargePageBlock * 2);
  EXPECT_EQ(pixels[kLargePageBlock * 2 - 1], 0x5A);
  std::free(pixels);

  // And the other way round.
  void* plain = std::malloc(kLargePageBlock * 2);
  ASSERT_NE(plain, nullptr);
  SDL_free(plain);

  auto* zeroed = static_cast<unsigned char*>(SDL_calloc(kLargePageBlock / 4, 8));
  ASSERT_NE(zeroed, nullptr);
  bool allZero = true;
  for (std::size_t i = 0; i < kLargePageBlock * 2; i += 4093) allZero = allZero && zeroed[i] == 0;
  EXPECT_TRUE(allZero);
  SDL_free(zeroed);

  // Grown from a small block to a large one, the block keeps what it held.
  auto* grown = static_cast<char*>(SDL_malloc(64));
  ASSERT_NE(grown, nullptr);
  std::memcpy(grown, "kept through the move", 22);
  grown = static_cast<char*>(SDL_realloc(grown, kLargePageBlock * 2));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "kept through the move");
  grown[kLargePageBlock * 2 - 1] = 1;
  // And a large block moved on, larger, then smaller again.
  grown = static_cast<char*>(SDL_realloc(grown, kLargePageBlock * 3));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "kept through the move");
  EXPECT_EQ(grown[kLargePageBlock * 2 - 1], 1);
  grown = static_cast<char*>(SDL_realloc(grown, 100));
  ASSERT_NE(grown, nullptr);
  EXPECT_STREQ(grown, "kept through the move");
  SDL_free(grown);
}

TEST(LargePages, OnlyLargeBlocksAskForHugePages) {
  if (!HugePagesOnRequest()) GTEST_SKIP() << "this kernel gives no transparent huge pages on request";
  ASSERT_TRUE(engine::UseLargePagesForSdl());
  void* large = SDL_malloc(kLargePageBlock * 2);
  ASSERT_NE(large, nullptr);
  EXPECT_NE(FlagsOfMappingAt(FirstHugePageIn(large)).find(" hg"), std::string::npos);
  SDL_free(large);

  // Below the size, nothing is asked: a small block's huge page would pin memory around it.
  const std::size_t below = kLargePageBlock - 4096;
  void* small = std::malloc(below);
  ASSERT_NE(small, nullptr);
  engine::AdviseLargePages(small, below);
  EXPECT_EQ(FlagsOfMappingAt(FirstHugePageIn(small)).find(" hg"), std::string::npos);
  std::free(small);
}

}  // namespace
