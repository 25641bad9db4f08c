// Frames of the zoomed map at 1920x1080 with the software renderer: one step of a zoom animation (the map
// drawn again at another scale, clipped to its area) and one step of a pan (the map moved by a few pixels).
#include "app/GameScene.h"
#include "app/MapZoomController.h"
#include "app/SheetScene.h"
#include "bench/BenchScene.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/SpriteCache.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

namespace {

struct ZoomBench {
  explicit ZoomBench(engine::ScreenSize size = {1920, 1080}) : b(size) {
    scene = brelvin::BuildSheetScene(*b.scene, *b.platform, brelvin::DefaultLayoutDir());
    for (int i = 0; i < 120; ++i) b.app->RunFrame();
    zoom = scene.Zoom;
  }
  bench::BenchApp b;
  brelvin::SheetScene scene;
  brelvin::MapZoomController* zoom = nullptr;
};

// Kept out of line so that callgrind can count it alone
// (valgrind --tool=callgrind --toggle-collect='*ZoomMeasured*').
[[gnu::noinline]] void ZoomMeasuredFrame(bench::BenchApp& b) {
  b.app->RunFrame();
}

// The wheel's zoom around the middle of the map, one notch in and one out in turn.
void BM_Zoom_Step_1920x1080(benchmark::State& state) {
  ZoomBench s;
  const engine::Vec2 middle = s.scene.Map->Rect().WorldRect().center();
  s.zoom->ZoomBy(1.5f, middle);
  ZoomMeasuredFrame(s.b);
  bool in = false;
  for (auto _ : state) {
    in = !in;
    s.zoom->ZoomBy(in ? 1.2f : 1 / 1.2f, middle);
    ZoomMeasuredFrame(s.b);
  }
  const auto& drawn = s.b.app->Renderer().LastFrame();
  state.counters["zoom"] = s.zoom->CurrentZoom();
  state.counters["pixels"] = static_cast<double>(drawn.pixels);
  state.counters["images"] = drawn.images;
}
BENCHMARK(BM_Zoom_Step_1920x1080)->Unit(benchmark::kMillisecond);

// Zoomed in, the map moved by 8 units one way and back, as a drag does.
// At 1920x1080 the zoomed map's background picture is wider than the largest texture the sprite cache
// rasterises, so the software renderer stretches its visible part again on every pan; the phone's 640x360
// draws it at its own size.
void BM_Zoom_PanStep(benchmark::State& state) {
  ZoomBench s({static_cast<int>(state.range(0)), static_cast<int>(state.range(1))});
  s.zoom->ZoomInAt(s.scene.Map->Rect().WorldRect().center());
  for (int i = 0; i < 30; ++i) s.b.app->RunFrame();
  bool right = false;
  const auto rasterised = s.b.app->Renderer().Sprites().Rasterisations();
  for (auto _ : state) {
    right = !right;
    s.zoom->PanBy({right ? 8.0f : -8.0f, 0});
    ZoomMeasuredFrame(s.b);
  }
  const auto& drawn = s.b.app->Renderer().LastFrame();
  state.counters["zoom"] = s.zoom->CurrentZoom();
  state.counters["pixels"] = static_cast<double>(drawn.pixels);
  state.counters["images"] = drawn.images;
  state.counters["disk_loads"] = static_cast<double>(s.b.app->Renderer().Sprites().DiskLoads());
  state.counters["rasterised"] =
      static_cast<double>(s.b.app->Renderer().Sprites().Rasterisations() - rasterised) /
      static_cast<double>(state.iterations());
}
BENCHMARK(BM_Zoom_PanStep)->Args({1920, 1080})->Args({640, 360})->Unit(benchmark::kMillisecond);

}  // namespace
