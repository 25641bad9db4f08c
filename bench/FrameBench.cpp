// One frame of a dense scene, a press round trip, and the heap allocations of steady-state frames.
#include "app/GameScene.h"
#include "app/SheetScene.h"
#include "bench/AllocationCounter.h"
#include "bench/BenchScene.h"
#include "engine/AppContext.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/render/SceneRenderer.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Color;

// Every iteration changes one cell's colour, so the frame is drawn in full: update, layout pass (nothing to
// rebuild), render of every element, present.
void BM_Frame_SheetLike_Redraw(benchmark::State& state) {
  bench::BenchApp b;
  auto scene = bench::BuildSheetLikeScene(*b.scene);
  for (int i = 0; i < 5; ++i) b.app->RunFrame();
  bool toggle = false;
  const auto presentsBefore = b.app->Stats().framesPresented;
  for (auto _ : state) {
    toggle = !toggle;
    scene.firstCell->SetColor(toggle ? Color{1, 0, 0, 1} : Color{0, 1, 0, 1});
    b.app->RunFrame();
  }
  const auto& drawn = b.app->Renderer().LastFrame();
  state.counters["images"] = drawn.images;
  state.counters["texts"] = drawn.texts;
  state.counters["presented"] = static_cast<double>(b.app->Stats().framesPresented - presentsBefore) /
                                static_cast<double>(state.iterations());
}
BENCHMARK(BM_Frame_SheetLike_Redraw)->Unit(benchmark::kMillisecond);

// The same, with the whole grid's layout rebuilt every frame (every row and cell placed again).
void BM_Frame_SheetLike_RelayoutAndRedraw(benchmark::State& state) {
  bench::BenchApp b;
  auto scene = bench::BuildSheetLikeScene(*b.scene);
  for (int i = 0; i < 5; ++i) b.app->RunFrame();
  bool toggle = false;
  for (auto _ : state) {
    toggle = !toggle;
    scene.grid->Rect().SetOffsetMax({toggle ? -11.f : -10.f, -90});
    b.app->RunFrame();
  }
}
BENCHMARK(BM_Frame_SheetLike_RelayoutAndRedraw)->Unit(benchmark::kMillisecond);

// An idle frame of the same scene: nothing changed, nothing drawn.
void BM_Frame_SheetLike_Idle(benchmark::State& state) {
  bench::BenchApp b;
  bench::BuildSheetLikeScene(*b.scene);
  for (int i = 0; i < 5; ++i) b.app->RunFrame();
  for (auto _ : state) b.app->RunFrame();
}
BENCHMARK(BM_Frame_SheetLike_Idle)->Unit(benchmark::kMicrosecond);

// Press and release on a house of the sheet: the work from the pointer events to the scene marked for
// redrawing, i.e. dispatch, hit test, selection and layout. Rasterising is measured by the frame benchmarks;
// here it is held off with a huge render interval.
void BM_PressRoundTrip_ToDirty(benchmark::State& state) {
  bench::BenchApp b;
  brelvin::BuildSheetScene(*b.scene, *b.platform, brelvin::DefaultLayoutDir());
  for (int i = 0; i < 5; ++i) b.app->RunFrame();
  engine::LayoutPass::Run(*b.scene);
  const engine::Vec2 at = b.scene->Find("Canvas/SafeArea/MapArea/Map/Streets/Street 1/Houses/House 5")
                              ->Rect()
                              .WorldRect()
                              .center();
  b.platform->SetRenderInterval(1 << 30);
  for (auto _ : state) {
    b.scene->ClearDirty();
    b.platform->PointerDown(at);
    b.app->RunFrame();
    b.platform->PointerUp(at);
    b.app->RunFrame();
  }
}
BENCHMARK(BM_PressRoundTrip_ToDirty)->Unit(benchmark::kMicrosecond);

// Steady state: 100 looping animators and a few chains of streams pushed on every frame, the frames not
// drawn (render interval) so that only the animators, the streams and the loop itself are counted.
class Pusher : public engine::Component {
 public:
  engine::rx::Subject<int> subject;
  int received = 0;

 protected:
  void Update(float) override { subject.OnNext(++_n); }

 private:
  int _n = 0;
};

void BM_SteadyStateAllocations(benchmark::State& state) {
  const bool draw = state.range(0) != 0;
  bench::BenchApp b({1080, 1920});
  auto controller = std::make_shared<engine::AnimatorController>();
  auto& bob = controller->AddState("Bob");
  bob.loop = true;
  engine::AnimationTrack track;
  track.component = "RectTransform";
  track.property = "AnchoredPosition.y";
  track.curve = engine::AnimationCurve::EaseInOut(0, 0, 1, 40);
  bob.tracks.push_back(track);
  engine::AnimationTrack fade;
  fade.component = "CanvasGroup";
  fade.property = "Alpha";
  fade.curve = engine::AnimationCurve::Linear(0, 1, 1, 0.5f);
  bob.tracks.push_back(fade);
  controller->SetDefaultState("Bob");

  auto scene = bench::BuildSheetLikeScene(*b.scene);
  for (int i = 0; i < 100; ++i) {
    engine::Object& o = scene.canvas->AddChild("Animated " + std::to_string(i));
    o.Rect().SetSizeDelta({20, 20});
    o.AddComponent<engine::Image>();
    o.AddComponent<engine::CanvasGroup>();
    o.AddComponent<engine::Animator>().SetController(controller);
  }
  auto& pusher = scene.canvas->AddComponent<Pusher>();
  std::vector<engine::rx::Subscription> subscriptions;
  auto stream = pusher.subject.AsObservable();
  subscriptions.push_back(stream.Where([](int v) { return v % 2 == 0; })
                              .Select([](int v) { return v * 3; })
                              .DistinctUntilChanged()
                              .Subscribe([&pusher](int) { ++pusher.received; }));
  auto& scheduler = b.app->Context().Scheduler();
  subscriptions.push_back(stream.Throttle(0.2, scheduler).Subscribe([&pusher](int) { ++pusher.received; }));
  subscriptions.push_back(
      stream.ThrottleFirst(0.1, scheduler).Subscribe([&pusher](int) { ++pusher.received; }));
  subscriptions.push_back(
      stream.Merge(pusher.subject.AsObservable()).Subscribe([&pusher](int) { ++pusher.received; }));
  if (!draw) b.platform->SetRenderInterval(1 << 30);
  // Warm up: caches filled, vectors at their working capacity.
  for (int i = 0; i < 120; ++i) b.app->RunFrame();

  const auto allocationsBefore = bench::Allocations();
  for (auto _ : state) b.app->RunFrame();
  const auto allocations = bench::Allocations() - allocationsBefore;
  state.counters["allocs/frame"] = static_cast<double>(allocations) / static_cast<double>(state.iterations());
  benchmark::DoNotOptimize(pusher.received);
}
BENCHMARK(BM_SteadyStateAllocations)->Arg(0)->Arg(1)->ArgNames({"drawn"})->Unit(benchmark::kMillisecond);

// The control for the counter above: a text that shows a new number every frame has to allocate (the new
// string, its cache entry and texture), so this one must report allocations.
void BM_Allocations_NewTextEveryFrame(benchmark::State& state) {
  bench::BenchApp b;
  auto scene = bench::BuildSheetLikeScene(*b.scene);
  for (int i = 0; i < 5; ++i) b.app->RunFrame();
  int n = 100000;
  const auto before = bench::Allocations();
  for (auto _ : state) {
    scene.firstText->SetText(std::to_string(++n));
    b.app->RunFrame();
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Allocations_NewTextEveryFrame)->Unit(benchmark::kMillisecond);

}  // namespace
