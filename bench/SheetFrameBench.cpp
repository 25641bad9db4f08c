// Frames of the whole sheet as the app builds it, at 1920x1080 with the software renderer.
#include "app/GameScene.h"
#include "app/SheetScene.h"
#include "bench/BenchScene.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>

namespace {

// A sheet half played: numbers in most houses, fences, so that the frame draws what a player sees.
void Fill(brelvin::PlayerModel& player) {
  int n = 0;
  for (auto& row : player.Locations->Rows)
    for (std::size_t i = 0; i + 2 < row->Locations.Count(); ++i) {
      row->Locations[i]->SetStreetNumber(static_cast<int>(i) + (n % 2));
      if (i % 3 == 2) row->Locations[i]->Fence()->SetIsSet(true);
      ++n;
    }
}

// The measured frame, kept out of line so that callgrind can count it alone
// (valgrind --tool=callgrind --toggle-collect='*SheetMeasured*').
[[gnu::noinline]] void SheetMeasuredFrame(bench::BenchApp& b) {
  b.app->RunFrame();
}

struct SheetBench {
  SheetBench() : b({1920, 1080}) {
    scene = brelvin::BuildSheetScene(*b.scene, *b.platform, brelvin::DefaultLayoutDir());
    // The game's first step loads the (empty) save a frame after start-up; the sheet is written after it.
    for (int i = 0; i < 3; ++i) b.app->RunFrame();
    Fill(*scene.Player);
    // Past the streets' and the scores' settling passes.
    for (int i = 0; i < 120; ++i) b.app->RunFrame();
  }
  bench::BenchApp b;
  brelvin::SheetScene scene;
};

// The whole screen drawn: the paper behind everything changes shade, so every element is drawn again.
void BM_SheetFrame_Full_1920x1080(benchmark::State& state) {
  SheetBench s;
  auto* paper = s.b.scene->Find("Canvas/Paper")->GetComponent<engine::Image>();
  const engine::Color base = paper->GetColor();
  bool toggle = false;
  const auto before = s.b.app->Stats().framesPresented;
  for (auto _ : state) {
    toggle = !toggle;
    paper->SetColor({base.r, base.g, toggle ? base.b - 0.01f : base.b, base.a});
    SheetMeasuredFrame(s.b);
  }
  const auto& drawn = s.b.app->Renderer().LastFrame();
  state.counters["images"] = drawn.images;
  state.counters["texts"] = drawn.texts;
  state.counters["presented"] = static_cast<double>(s.b.app->Stats().framesPresented - before) /
                                static_cast<double>(state.iterations());
}
BENCHMARK(BM_SheetFrame_Full_1920x1080)->Unit(benchmark::kMillisecond);

// The floor of a frame at this size: clearing the whole screen and presenting it, on the same renderer.
double ClearAndPresentSeconds(bench::BenchApp& b, int rounds) {
  SDL_Renderer* renderer = b.platform->Renderer();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < rounds; ++i) {
    SDL_SetRenderDrawColor(renderer, 247, 243, 233, 255);
    SDL_RenderClear(renderer);
    b.platform->Present();
  }
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / rounds;
}

// One house changes its number (what a tap on the free sheet comes to) and the frame that shows it is
// presented: the view updates, and only the rectangles the house's drawing covers are drawn again.
void BM_SheetFrame_OneHouseChanges_1920x1080(benchmark::State& state) {
  SheetBench s;
  auto* house = s.scene.Player->Locations->Rows[0]->Locations[0];
  const double floor = ClearAndPresentSeconds(s.b, 20);
  int value = 3;
  std::int64_t pixels = 0;
  int full = 0;
  double total = 0;
  for (auto _ : state) {
    value = value == 3 ? 4 : 3;
    const auto start = std::chrono::steady_clock::now();
    house->SetStreetNumber(value);
    SheetMeasuredFrame(s.b);
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const auto& drawn = s.b.app->Renderer().LastFrame();
    pixels += drawn.pixels;
    full += drawn.full ? 1 : 0;
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["pixels_redrawn"] = static_cast<double>(pixels) / n;
  state.counters["full_frames"] = full / n;
  state.counters["floor_clear_present_ms"] = floor * 1000.0;
  state.counters["ratio"] = floor > 0 ? total / n / floor : 0;
}
BENCHMARK(BM_SheetFrame_OneHouseChanges_1920x1080)->Unit(benchmark::kMicrosecond);

// A full frame against the clear-and-present floor of the same size, measured in the same run.
void BM_SheetFrame_FullVsFloor_1920x1080(benchmark::State& state) {
  SheetBench s;
  auto* paper = s.b.scene->Find("Canvas/Paper")->GetComponent<engine::Image>();
  const engine::Color base = paper->GetColor();
  const double floor = ClearAndPresentSeconds(s.b, 20);
  bool toggle = false;
  double total = 0;
  for (auto _ : state) {
    toggle = !toggle;
    paper->SetColor({base.r, base.g, toggle ? base.b - 0.01f : base.b, base.a});
    const auto start = std::chrono::steady_clock::now();
    s.b.app->RunFrame();
    total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["floor_clear_present_ms"] = floor * 1000.0;
  state.counters["ratio"] = floor > 0 ? total / n / floor : 0;
  state.counters["full"] = s.b.app->Renderer().LastFrame().full ? 1 : 0;
}
BENCHMARK(BM_SheetFrame_FullVsFloor_1920x1080)->Unit(benchmark::kMillisecond);

// Nothing changed: the frame runs its passes and presents nothing.
void BM_SheetFrame_Idle_1920x1080(benchmark::State& state) {
  SheetBench s;
  const auto before = s.b.app->Stats().framesPresented;
  for (auto _ : state) s.b.app->RunFrame();
  state.counters["presented"] = static_cast<double>(s.b.app->Stats().framesPresented - before) /
                                static_cast<double>(state.iterations());
}
BENCHMARK(BM_SheetFrame_Idle_1920x1080)->Unit(benchmark::kMicrosecond);

}  // namespace
