// The number rail on the app's whole screen, the path a player feels most: a press on a house to the frame
// that shows its open rail, one step of a rail drag to the frame that shows the new number in the house, and
// the heap allocations of frames while the strip is only dragged. 1920x1080, software rendering.
#include "app/GameScene.h"
#include "app/SheetScene.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchScene.h"
#include "core/interaction/PointerHandler.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/RailController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// The app's whole screen as it builds it, on the free sheet, with the data folder of a fresh temporary
// folder (the save file is the bench's own).
struct RailScene {
  bench::BenchApp b{{1920, 1080}};
  brelvin::SheetScene scene;
  engine::Vec2 background{};

  RailScene() {
    scene = brelvin::BuildSheetScene(*b.scene, *b.platform, brelvin::DefaultLayoutDir());
    Frames(90);
    const engine::Rect paper = scene.Background->Rect().WorldRect();
    background = {paper.x + 3, paper.y + 3};
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) b.app->RunFrame();
  }
  engine::Vec2 Center(const std::string& path) {
    engine::LayoutPass::Run(*b.scene);
    return b.scene->Find(path)->Rect().WorldRect().center();
  }
  brelvin::RailController* Rail() const {
    for (const auto& child : scene.MapSelectorPanel->Children())
      if (!child->IsDestroying())
        if (auto* rail = child->GetComponent<brelvin::RailController>()) return rail;
    return nullptr;
  }
  std::string HousePath(int street, int house) const {
    return "Canvas/SafeArea/MapArea/Map/Streets/Street " + std::to_string(street) + "/Houses/House " +
           std::to_string(house);
  }
  engine::Vec2 StripCenter() {
    engine::LayoutPass::Run(*b.scene);
    return Rail()->GetObject().Find("Strip")->Rect().WorldRect().center();
  }
  float EntryWidth() const {
    for (const auto& child : Rail()->ScrollContent->Children())
      if (child->ActiveSelf() && !child->IsDestroying()) return child->Rect().WorldRect().width;
    return 0;
  }
};

// The measured work of one iteration, kept out of line so that callgrind can count it alone
// (valgrind --tool=callgrind --toggle-collect='*RailMeasured*').
[[gnu::noinline]] void RailMeasuredPress(RailScene& s, engine::Vec2 house) {
  s.b.platform->PointerDown(house);
  s.b.app->RunFrame();
  s.b.platform->PointerUp(house);
  s.b.app->RunFrame();  // the frame that shows the open rail
}

[[gnu::noinline]] void RailMeasuredMove(RailScene& s, engine::Vec2 at) {
  s.b.platform->PointerMove(at);
  s.b.app->RunFrame();
}

void BM_Rail_PressToOpenFrame(benchmark::State& state) {
  RailScene s;
  const engine::Vec2 house = s.Center(s.HousePath(2, 4));
  auto close = [&] {
    s.b.platform->PointerDown(s.background);
    s.b.app->RunFrame();
    s.b.platform->PointerUp(s.background);
    s.Frames(30);
  };
  // The first press of a run rasterises the rail's pictures; the figure is the press a player makes again
  // and again.
  RailMeasuredPress(s, house);
  close();
  int opened = 0, full = 0;
  std::int64_t pixels = 0;
  for (auto _ : state) {
    RailMeasuredPress(s, house);
    state.PauseTiming();
    opened += s.Rail() ? 1 : 0;
    full += s.b.app->Renderer().LastFrame().full ? 1 : 0;
    pixels += s.b.app->Renderer().LastFrame().pixels;
    close();
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["opened"] = static_cast<double>(opened) / n;
  state.counters["full_frames"] = full / n;
  state.counters["pixels_redrawn"] = static_cast<double>(pixels) / n;
}
BENCHMARK(BM_Rail_PressToOpenFrame)->Unit(benchmark::kMillisecond);

// The finger holds the strip and moves one entry per frame, back and forth: each frame writes a new number
// into the house and draws it.
void BM_Rail_DragStepFrame(benchmark::State& state) {
  RailScene s;
  const engine::Vec2 house = s.Center(s.HousePath(2, 4));
  s.b.platform->PointerDown(house);
  s.b.app->RunFrame();
  s.b.platform->PointerUp(house);
  s.Frames(30);
  const engine::Vec2 strip = s.StripCenter();
  const float entry = s.EntryWidth();
  s.b.platform->PointerDown(strip);
  s.b.app->RunFrame();
  // Past the drag threshold, then one full entry back and forth for warm-up.
  engine::Vec2 at = strip;
  for (int i = 0; i < 4; ++i) {
    at.x -= 5;
    s.b.platform->PointerMove(at);
    s.b.app->RunFrame();
  }
  auto* model = s.scene.Player->Locations->Rows[2]->GetLocation(4);
  float direction = -1;
  for (int i = 0; i < 20; ++i) {
    direction = -direction;
    at.x += direction * entry;
    s.b.platform->PointerMove(at);
    s.b.app->RunFrame();
  }
  int changed = 0;
  const auto before = bench::Allocations();
  for (auto _ : state) {
    const int number = model->StreetNumber();
    direction = -direction;
    at.x += direction * entry;
    RailMeasuredMove(s, at);
    changed += model->StreetNumber() != number ? 1 : 0;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  state.counters["numberChanged"] = static_cast<double>(changed) / static_cast<double>(state.iterations());
  s.b.platform->PointerUp(at);
  s.b.app->RunFrame();
}
BENCHMARK(BM_Rail_DragStepFrame)->Unit(benchmark::kMillisecond);

// The strip only scrolled: the finger moves a few pixels each frame, never far enough to bring another entry
// to the middle. The goal is no heap allocation in these frames.
void BM_Rail_ScrollOnlyFrame(benchmark::State& state) {
  RailScene s;
  const engine::Vec2 house = s.Center(s.HousePath(2, 4));
  s.b.platform->PointerDown(house);
  s.b.app->RunFrame();
  s.b.platform->PointerUp(house);
  // The open rail writes its middle entry into the house; the sheet is saved once it has been quiet for
  // 2 s, which is no frame of a scroll.
  s.Frames(150);
  const engine::Vec2 strip = s.StripCenter();
  s.b.platform->PointerDown(strip);
  s.b.app->RunFrame();
  engine::Vec2 at = strip;
  for (int i = 0; i < 4; ++i) {
    at.x -= 5;
    s.b.platform->PointerMove(at);
    s.b.app->RunFrame();
  }
  float direction = 1;
  for (int i = 0; i < 60; ++i) {
    direction = -direction;
    at.x += direction * 8;
    s.b.platform->PointerMove(at);
    s.b.app->RunFrame();
  }
  const auto before = bench::Allocations();
  int allocating = 0;
  for (auto _ : state) {
    direction = -direction;
    at.x += direction * 8;
    const auto frameStart = bench::Allocations();
    RailMeasuredMove(s, at);
    allocating += bench::Allocations() != frameStart ? 1 : 0;
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  state.counters["allocating_frames"] =
      static_cast<double>(allocating) / static_cast<double>(state.iterations());
  s.b.platform->PointerUp(at);
  s.b.app->RunFrame();
}
BENCHMARK(BM_Rail_ScrollOnlyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
