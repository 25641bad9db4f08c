// The number rail, the path a player feels most: a press on a house to the frame that shows its open rail,
// one step of a rail drag to the frame that shows the new number in the house, and the heap allocations of
// frames while the strip is only dragged. 1920x1080, software rendering.
#include "bench/AllocationCounter.h"
#include "bench/BenchScene.h"
#include "core/interaction/ISelectionGameStep.h"
#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/InteractionPrefabs.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/PointerLocker.h"
#include "core/interaction/PointerUpGlobalHandler.h"
#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/HouseSelectionHandler.h"
#include "game/flow/RailController.h"
#include "game/flow/RailPrefabs.h"
#include "game/sheet/HouseController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/PlayerSheetFactory.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class Step : public brelvin::ISelectionGameStep {
 public:
  void SetCurrentSelection(brelvin::ISelectionHandler* handler) override { current = handler; }
  brelvin::IScoreBoard* ScoreBoard() const override { return nullptr; }
  engine::Object* ScoreSelectorPanel() const override { return panels; }
  brelvin::SelectionIndicatorController* ScoreSelectionIndicator() const override { return indicator; }
  engine::Object* MapSelectorPanel() const override { return panels; }
  brelvin::SelectionIndicatorController* MapSelectionIndicator() const override { return indicator; }
  void ResetSelection(bool close) override {
    if (current) current->Reset();
    current = nullptr;
    if (close && indicator) indicator->Close();
  }
  brelvin::ISelectionHandler* current = nullptr;
  engine::Object* panels = nullptr;
  brelvin::SelectionIndicatorController* indicator = nullptr;
};

// The sheet's models with a view for every house (its cell, its number, its selectable item) on a paper
// background, the rail's templates and a house handler for each house.
struct RailScene {
  bench::BenchApp b{{1920, 1080}};
  brelvin::PlayerModel* player = nullptr;
  Step step;
  std::vector<std::unique_ptr<brelvin::ISelectionHandler>> handlers;
  engine::Vec2 background{};

  RailScene() {
    brelvin::RailPrefabs::Register(b.scene->Context().Resources());
    auto& scene = *b.scene;
    engine::Object& models = scene.CreateObject("Models");
    player = &brelvin::BuildPlayerSheet(models, brelvin::LoadSheetLayout(
                                                    std::string(engine::Resources::DefaultAssetsRoot()) + "/layout"));
    engine::Object& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<brelvin::PointerUpGlobalHandler>();
    engine::Object& paper = canvas.AddChild("Background");
    paper.Rect().StretchToParent();
    paper.AddComponent<engine::Image>().SetColor({0.98f, 0.96f, 0.91f, 1});
    paper.AddComponent<brelvin::PointerHandler>().PointerDown.Add([this] { step.ResetSelection(true); });
    engine::Object& sheet = canvas.AddChild("Sheet");
    sheet.Rect().StretchToParent();
    for (int r = 0; r < 3; ++r) {
      auto* street = player->Locations->Rows[static_cast<std::size_t>(r)];
      for (int i = 0; i < static_cast<int>(street->Locations.Count()); ++i) {
        brelvin::LocationModel& model = *street->GetLocation(i);
        model.SetIsAllowed(true);
        engine::Object& o = sheet.AddChild("House " + std::to_string(r) + "-" + std::to_string(i));
        o.Rect().SetAnchors({0, 0}, {0, 0});
        o.Rect().SetSizeDelta({120, 150});
        o.Rect().SetAnchoredPosition({150 + 132 * static_cast<float>(i), 860 - 300 * static_cast<float>(r)});
        o.AddComponent<engine::Image>().SetSprite("Sprites/House");
        auto& item = o.AddComponent<brelvin::SelectableItem>();
        engine::Object& anchor = o.AddChild("PanelAnchor");
        anchor.Rect().SetSizeDelta({10, 10});
        anchor.Rect().SetAnchoredPosition({0, 140});
        item.SetSelectionPanelRect(&anchor.Rect());
        auto& view = o.AddComponent<brelvin::LocationController>();
        view.Overlay = &o.AddChild("Overlay");
        engine::Object& num = o.AddChild("Num");
        num.Rect().StretchToParent();
        view.Num = &num;
        auto& text = num.AddComponent<engine::Text>();
        text.SetFontSize(64);
        text.SetBold(true);
        text.SetAlignment(engine::TextAnchor::MiddleCenter);
        text.SetColor({0.122f, 0.310f, 0.820f, 1});
        text.SetRaycastTarget(false);
        view.StreetNumberText = &text;
        auto& house = o.AddComponent<brelvin::HouseController>();
        house.Location = &view;
        house.Selectable = &item;
        view.SetModel(&model);
      }
    }
    step.panels = &canvas.AddChild("Panels");
    step.panels->Rect().StretchToParent();
    step.indicator = &brelvin::InteractionPrefabs::BuildSelectionIndicator(canvas);
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < static_cast<int>(player->Locations->Rows[static_cast<std::size_t>(r)]->Locations.Count()); ++i)
        handlers.push_back(std::make_unique<brelvin::HouseSelectionHandler>(
            step, *scene.Find("Canvas/Sheet/House " + std::to_string(r) + "-" + std::to_string(i))
                       ->GetComponent<brelvin::HouseController>(),
            player, nullptr));
    background = {1900, 20};
    Frames(60);
  }
  ~RailScene() { handlers.clear(); }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) b.app->RunFrame();
  }
  engine::Vec2 Center(const std::string& path) {
    engine::LayoutPass::Run(*b.scene);
    return b.scene->Find(path)->Rect().WorldRect().center();
  }
  bool RailOpen() const {
    for (const auto& child : step.panels->Children())
      if (!child->IsDestroying() && child->GetComponent<brelvin::RailController>()) return true;
    return false;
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
  const engine::Vec2 house = s.Center("Canvas/Sheet/House 2-4");
  int opened = 0;
  for (auto _ : state) {
    RailMeasuredPress(s, house);
    state.PauseTiming();
    opened += s.RailOpen() ? 1 : 0;
    s.b.platform->PointerDown(s.background);
    s.b.app->RunFrame();
    s.b.platform->PointerUp(s.background);
    s.Frames(30);
    state.ResumeTiming();
  }
  state.counters["opened"] = static_cast<double>(opened) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Rail_PressToOpenFrame)->Unit(benchmark::kMillisecond);

// The finger holds the strip and moves one entry per frame, back and forth: each frame writes a new number
// into the house and draws it.
void BM_Rail_DragStepFrame(benchmark::State& state) {
  RailScene s;
  const engine::Vec2 house = s.Center("Canvas/Sheet/House 2-4");
  s.b.platform->PointerDown(house);
  s.b.app->RunFrame();
  s.b.platform->PointerUp(house);
  s.Frames(30);
  const engine::Vec2 strip = s.Center("Canvas/Panels/HouseNumberSelectorPanel/Strip");
  const float entry = 56;
  s.b.platform->PointerDown(strip);
  s.b.app->RunFrame();
  // Past the drag threshold, then one full entry back and forth for warm-up.
  engine::Vec2 at = strip;
  for (int i = 0; i < 4; ++i) {
    at.x -= 5;
    s.b.platform->PointerMove(at);
    s.b.app->RunFrame();
  }
  auto* model = s.player->Locations->Rows[2]->GetLocation(4);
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
  const engine::Vec2 house = s.Center("Canvas/Sheet/House 2-4");
  s.b.platform->PointerDown(house);
  s.b.app->RunFrame();
  s.b.platform->PointerUp(house);
  s.Frames(30);
  const engine::Vec2 strip = s.Center("Canvas/Panels/HouseNumberSelectorPanel/Strip");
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
  for (auto _ : state) {
    direction = -direction;
    at.x += direction * 8;
    RailMeasuredMove(s, at);
  }
  state.counters["allocs/frame"] =
      static_cast<double>(bench::Allocations() - before) / static_cast<double>(state.iterations());
  s.b.platform->PointerUp(at);
  s.b.app->RunFrame();
}
BENCHMARK(BM_Rail_ScrollOnlyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
