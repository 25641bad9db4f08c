// What finding the app's two typefaces costs a start: with the files remembered in the cache folder (every
// start but the first: checked, read once, no fontconfig) and looked up through fontconfig (the first start,
// or a cache folder that cannot be written).
#include "engine/render/FontLibrary.h"

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::render::FontLibrary;

fs::path TempFolder() {
  char name[] = "/tmp/brelvin-font-bench-XXXXXX";
  return fs::path(mkdtemp(name));
}

void BM_Fonts_Remembered(benchmark::State& state) {
  const fs::path root = TempFolder();
  { FontLibrary first({}, root / "brelvin"); }
  for (auto _ : state) {
    FontLibrary fonts({}, root / "brelvin");
    if (fonts.AskedFontconfig()) state.SkipWithError("the remembered fonts did not hold");
    benchmark::DoNotOptimize(fonts.Get(24, true, engine::TextFont::Hand));
  }
  fs::remove_all(root);
}
BENCHMARK(BM_Fonts_Remembered)->Unit(benchmark::kMillisecond);

void BM_Fonts_LookedUp(benchmark::State& state) {
  for (auto _ : state) {
    FontLibrary fonts;
    benchmark::DoNotOptimize(fonts.Get(24, true, engine::TextFont::Hand));
  }
}
BENCHMARK(BM_Fonts_LookedUp)->Unit(benchmark::kMillisecond);

}  // namespace
