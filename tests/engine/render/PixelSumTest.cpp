#include "engine/render/CacheFile.h"
#include "engine/render/RowHash.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::render::CacheFile;
using engine::render::RowHash;

// A band of a kept frame as the snapshot checks it (16 rows of a 1920-pixel screen), filled with what a
// frame holds: runs of one colour, some of them transparent, and a gradient.
struct Band {
  static constexpr int kWidth = 1920;
  static constexpr int kRows = 16;
  std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(std::size_t{kWidth} * kRows);

  Band() {
    for (int y = 0; y < kRows; ++y)
      for (int x = 0; x < kWidth; ++x) At(x, y) = 0xFF000000u | static_cast<std::uint32_t>(x * 7 + y * 131);
  }
  std::uint32_t& At(int x, int y) { return pixels[static_cast<std::size_t>(y) * kWidth + x]; }
  void FillRow(int y, std::uint32_t argb) {
    for (int x = 0; x < kWidth; ++x) At(x, y) = argb;
  }
  void SwapRows(int a, int b) {
    for (int x = 0; x < kWidth; ++x) std::swap(At(x, a), At(x, b));
  }
  std::uint64_t Sum(std::uint32_t flags = 0) const {
    return CacheFile::PixelSum(pixels.data(), kWidth * 4, kWidth, kRows, flags);
  }
};

TEST(PixelSum, AnyFlippedByteOfABandChangesIt) {
  Band band;
  const std::uint64_t sum = band.Sum();
  auto* bytes = reinterpret_cast<unsigned char*>(band.pixels.data());
  const std::size_t size = band.pixels.size() * 4;
  // Every byte, each with one of its bits flipped (each bit in turn along the band).
  int missed = 0;
  for (std::size_t i = 0; i < size; ++i) {
    const auto bit = static_cast<unsigned char>(1u << (i % 8));
    bytes[i] ^= bit;
    if (band.Sum() == sum) ++missed;
    bytes[i] ^= bit;
  }
  EXPECT_EQ(missed, 0);
  EXPECT_EQ(band.Sum(), sum);
}

TEST(PixelSum, RowsOrWordsMovedChangeIt) {
  struct Case {
    const char* name;
    void (*move)(Band&);
  };
  // Rows of one colour each are what a frame is mostly made of; an opaque row and a transparent one of the
  // same colour differ only in alpha, which running sums of the words can lose when they are swapped.
  const auto plain = [](Band& b) {
    b.FillRow(2, 0xFF000000u);
    b.FillRow(3, 0x00000000u);
    b.FillRow(4, 0xFFFFFFFFu);
    b.FillRow(12, 0x00FFFFFFu);
  };
  const std::vector<Case> cases = {
      {"an opaque black row and a transparent one swapped", [](Band& b) { b.SwapRows(2, 3); }},
      {"an opaque white row and a transparent one eight rows apart swapped",
       [](Band& b) { b.SwapRows(4, 12); }},
      {"two rows of the gradient swapped", [](Band& b) { b.SwapRows(0, 15); }},
      {"two neighbouring pixels swapped", [](Band& b) { std::swap(b.At(100, 5), b.At(101, 5)); }},
      {"two pixels eight apart swapped", [](Band& b) { std::swap(b.At(100, 5), b.At(108, 5)); }},
      {"a pixel moved to the next row", [](Band& b) { std::swap(b.At(100, 5), b.At(100, 6)); }},
      {"a row zeroed", [](Band& b) { b.FillRow(7, 0); }},
  };
  Band before;
  plain(before);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Band after = before;
    c.move(after);
    ASSERT_NE(before.pixels, after.pixels);
    EXPECT_NE(before.Sum(), after.Sum());
  }
}

TEST(PixelSum, TheGapBetweenRowsIsNotPartOfIt) {
  Band band;
  // The same rows with 64 bytes of something else after each, as a texture's pitch may leave.
  const int pitch = Band::kWidth * 4 + 64;
  std::vector<unsigned char> padded(static_cast<std::size_t>(pitch) * Band::kRows, 0xAB);
  for (int y = 0; y < Band::kRows; ++y)
    std::memcpy(padded.data() + static_cast<std::size_t>(y) * pitch, &band.At(0, y), Band::kWidth * 4);
  EXPECT_EQ(CacheFile::PixelSum(padded.data(), pitch, Band::kWidth, Band::kRows, 3), band.Sum(3));
  padded[Band::kWidth * 4 + 10] ^= 0xFF;  // in the gap
  EXPECT_EQ(CacheFile::PixelSum(padded.data(), pitch, Band::kWidth, Band::kRows, 3), band.Sum(3));
  padded[pitch + 10] ^= 0xFF;  // in the second row
  EXPECT_NE(CacheFile::PixelSum(padded.data(), pitch, Band::kWidth, Band::kRows, 3), band.Sum(3));
}

TEST(PixelSum, TheSameBytesAtAnotherSizeOrWithOtherFlagsSumOtherwise) {
  const std::vector<std::uint32_t> pixels(64, 0xFF336699u);
  const std::uint64_t square = CacheFile::PixelSum(pixels.data(), 8 * 4, 8, 8, 0);
  EXPECT_NE(CacheFile::PixelSum(pixels.data(), 16 * 4, 16, 4, 0), square);
  EXPECT_NE(CacheFile::PixelSum(pixels.data(), 8 * 4, 8, 8, 1), square);
  EXPECT_NE(CacheFile::PixelSum(pixels.data(), 8 * 4, 8, 7, 0), square);
}

// A file written on one machine is read on another: both builds of the hash give the same sums, over one
// run of bytes and over rows with gaps, of every length around the hash's block sizes.
TEST(PixelSum, BothBuildsOfTheHashAgree) {
  if (RowHash::Best() != &RowHash::Avx2) GTEST_SKIP() << "this processor has no AVX2";
  std::vector<unsigned char> bytes(70000);
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i * 2654435761u >> 13);
  for (const std::size_t length : {0, 1, 16, 17, 128, 129, 240, 241, 1024, 1025, 4096, 65537}) {
    SCOPED_TRACE(length);
    EXPECT_EQ(RowHash::Avx2(bytes.data(), 0, length, 1, 42),
              RowHash::Portable(bytes.data(), 0, length, 1, 42));
    EXPECT_EQ(RowHash::Avx2(bytes.data(), 1100, 1000, 3, 7),
              RowHash::Portable(bytes.data(), 1100, 1000, 3, 7));
  }
  // Rows with gaps hash as the same rows side by side.
  std::vector<unsigned char> joined(3000);
  for (int y = 0; y < 3; ++y) std::memcpy(joined.data() + y * 1000, bytes.data() + y * 1100, 1000);
  EXPECT_EQ(RowHash::Portable(bytes.data(), 1100, 1000, 3, 7),
            RowHash::Portable(joined.data(), 0, 3000, 1, 7));
}

}  // namespace
