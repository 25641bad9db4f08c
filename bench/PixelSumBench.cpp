// What checking a kept frame costs a warm start: the cache files' checksum over a 1920x1080 frame, in the
// 16-row bands the snapshot is read in, with the build the processor gets and with the portable one.
#include "engine/render/CacheFile.h"
#include "engine/render/FrameSnapshot.h"
#include "engine/render/RowHash.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

constexpr int kWidth = 1920;
constexpr int kHeight = 1080;

std::vector<std::uint32_t> Frame() {
  std::vector<std::uint32_t> pixels(std::size_t{kWidth} * kHeight);
  for (std::size_t i = 0; i < pixels.size(); ++i)
    pixels[i] = 0xFF000000u | static_cast<std::uint32_t>(i * 2654435761u);
  return pixels;
}

void SetBytes(benchmark::State& state) {
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * kWidth * kHeight * 4);
}

void BM_PixelSum_Frame1920x1080(benchmark::State& state) {
  const auto pixels = Frame();
  constexpr int band = engine::render::FrameSnapshot::kBandRows;
  for (auto _ : state)
    for (int y = 0; y < kHeight; y += band)
      benchmark::DoNotOptimize(engine::render::CacheFile::PixelSum(
          pixels.data() + std::size_t{kWidth} * y, kWidth * 4, kWidth, std::min(band, kHeight - y), y));
  SetBytes(state);
}
BENCHMARK(BM_PixelSum_Frame1920x1080)->Unit(benchmark::kMicrosecond);

void BM_PixelSum_Frame1920x1080_Portable(benchmark::State& state) {
  const auto pixels = Frame();
  for (auto _ : state)
    benchmark::DoNotOptimize(
        engine::render::RowHash::Portable(pixels.data(), kWidth * 4, kWidth * 4, kHeight, 1));
  SetBytes(state);
}
BENCHMARK(BM_PixelSum_Frame1920x1080_Portable)->Unit(benchmark::kMicrosecond);

}  // namespace
