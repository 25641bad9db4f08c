// A press on a sheet element that opens its selector panel next to it, through to the frame that shows the
// panel: the press (hit test, selection, the frame moved onto the element), the release (the panel made from
// its template, bound to its model, placed by its tracker), the layout pass and, in the second form, the
// drawing of the frame at 1080 x 1920.
//
// Each iteration presses the other of two elements, so the panel of the previous one is closed on the way,
// as when the player goes from one box of the sheet to the next.
#include "core/interaction/DelegateSelectorModel.h"
#include "core/interaction/ISelectionGameStep.h"
#include "core/interaction/InteractionPrefabs.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/PointerUpGlobalHandler.h"
#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/interaction/SelectorController.h"
#include "core/layout/FitCanvasScaler.h"
#include "engine/App.h"
#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Vec2;

class Step : public brelvin::ISelectionGameStep {
 public:
  void SetCurrentSelection(brelvin::ISelectionHandler* handler) override { current = handler; }
  brelvin::IScoreBoard* ScoreBoard() const override { return nullptr; }
  engine::Object* ScoreSelectorPanel() const override { return panels; }
  brelvin::SelectionIndicatorController* ScoreSelectionIndicator() const override { return indicator; }
  engine::Object* MapSelectorPanel() const override { return panels; }
  brelvin::SelectionIndicatorController* MapSelectionIndicator() const override { return indicator; }
  void ResetSelection(bool closeSelectionIndicator) override {
    if (current) current->Reset();
    current = nullptr;
    if (closeSelectionIndicator && indicator) indicator->Close();
  }

  brelvin::ISelectionHandler* current = nullptr;
  engine::Object* panels = nullptr;
  brelvin::SelectionIndicatorController* indicator = nullptr;
};

// A box of the sheet: its release opens the filled-or-empty selector on the box's own value.
class BoxHandler : public brelvin::SelectionHandlerBase<brelvin::SelectableItem> {
 public:
  BoxHandler(Step& step, brelvin::SelectableItem& item)
      : SelectionHandlerBase(step, item, step.indicator, step.panels),
        _model(std::make_shared<brelvin::DelegateSelectorModel>([this] { return _value; },
                                                                [this](int v) { _value = v; })) {}

 protected:
  void OnItemSelected() override { CreateSelectorPanelFromSelectable(*Selectable(), _model, 0.65f, true); }

 private:
  int _value = 0;
  std::shared_ptr<brelvin::DelegateSelectorModel> _model;
};

// A phone-sized headless app with a sheet of 12 x 20 boxes, each with its selection handler.
struct Sheet {
  std::unique_ptr<engine::HeadlessPlatform> platform;
  std::unique_ptr<engine::App> app;
  engine::Scene* scene = nullptr;
  Step step;
  std::vector<std::unique_ptr<BoxHandler>> handlers;
  std::vector<Vec2> centres;

  Sheet() {
    engine::Log::SetConsoleEnabled(false);
    engine::HeadlessOptions options;
    options.screen = {1080, 1920};
    options.language = "en";
    platform = std::make_unique<engine::HeadlessPlatform>(options);
    app = std::make_unique<engine::App>(*platform);
    scene = &app->GetScene();
    brelvin::InteractionPrefabs::Register(app->Context().Resources());

    engine::Object& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<brelvin::FitCanvasScaler>();
    canvas.AddComponent<brelvin::PointerUpGlobalHandler>();
    engine::Object& background = canvas.AddChild("Background");
    background.Rect().StretchToParent();
    background.AddComponent<engine::Image>().SetColor({0.98f, 0.96f, 0.91f, 1});
    background.AddComponent<brelvin::PointerHandler>().PointerDown.Add([this] { step.ResetSelection(true); });
    engine::Object& sheet = canvas.AddChild("Sheet");
    sheet.Rect().StretchToParent();
    for (int row = 0; row < 20; ++row)
      for (int column = 0; column < 12; ++column) {
        engine::Object& box = sheet.AddChild("Box " + std::to_string(row) + "-" + std::to_string(column));
        box.Rect().SetAnchors({0, 0}, {0, 0});
        box.Rect().SetSizeDelta({56, 56});
        box.Rect().SetAnchoredPosition(
            {60 + 62.0f * static_cast<float>(column), 100 + 62.0f * static_cast<float>(row)});
        box.AddComponent<engine::Image>().SetSprite("Sprites/SelectionBoxEmpty");
        auto& item = box.AddComponent<brelvin::SelectableItem>();
        engine::Object& anchor = box.AddChild("PanelAnchor");
        anchor.Rect().SetSizeDelta({10, 10});
        anchor.Rect().SetAnchoredPosition({0, 80});
        item.SetSelectionPanelRect(&anchor.Rect());
      }
    step.panels = &canvas.AddChild("Panels");
    step.panels->Rect().StretchToParent();
    step.indicator = &brelvin::InteractionPrefabs::BuildSelectionIndicator(canvas);
    for (int i = 0; i < 5; ++i) app->RunFrame();
    for (const auto& child : sheet.Children()) {
      handlers.push_back(std::make_unique<BoxHandler>(step, *child->GetComponent<brelvin::SelectableItem>()));
      centres.push_back(child->Rect().WorldRect().center());
    }
  }
  ~Sheet() {
    handlers.clear();
    scene = nullptr;
    app.reset();
    platform.reset();
  }

  // Press and release on one box, one frame each; the panel exists after the second frame.
  void Click(Vec2 at) {
    platform->PointerDown(at);
    app->RunFrame();
    platform->PointerUp(at);
    app->RunFrame();
  }
  std::size_t OpenPanels() const {
    std::size_t n = 0;
    for (const auto& child : step.panels->Children())
      if (!child->IsDestroying()) ++n;
    return n;
  }
};

void Report(benchmark::State& state, Sheet& s, std::uint64_t presentedBefore, int opened) {
  const double n = static_cast<double>(state.iterations());
  state.counters["panels opened/press"] = static_cast<double>(opened) / n;
  state.counters["frames presented/press"] =
      static_cast<double>(s.app->Stats().framesPresented - presentedBefore) / n;
}

// Up to the scene ready to draw: drawing itself is held off with a huge render interval.
void BM_PressOpensSelectorPanel_ToLaidOutFrame(benchmark::State& state) {
  Sheet s;
  // Two boxes in the middle of the sheet, in the lower part of the screen.
  const Vec2 a = s.centres[5 * 12 + 4], b = s.centres[5 * 12 + 7];
  s.platform->SetRenderInterval(1 << 30);
  const auto before = s.app->Stats().framesPresented;
  int opened = 0, i = 0;
  for (auto _ : state) {
    s.Click((i++ % 2) ? b : a);
    opened += static_cast<int>(s.OpenPanels());
  }
  Report(state, s, before, opened);
}
BENCHMARK(BM_PressOpensSelectorPanel_ToLaidOutFrame)->Unit(benchmark::kMicrosecond);

// The same, through to the presented frame at 1080 x 1920 (what does not change is drawn from the caches).
void BM_PressOpensSelectorPanel_ToPresentedFrame(benchmark::State& state) {
  Sheet s;
  const Vec2 a = s.centres[5 * 12 + 4], b = s.centres[5 * 12 + 7];
  const auto before = s.app->Stats().framesPresented;
  int opened = 0, i = 0;
  for (auto _ : state) {
    s.Click((i++ % 2) ? b : a);
    opened += static_cast<int>(s.OpenPanels());
  }
  Report(state, s, before, opened);
}
BENCHMARK(BM_PressOpensSelectorPanel_ToPresentedFrame)->Unit(benchmark::kMillisecond);

// The floor of the figure above, measured on the same sheet: two frames drawn in full at 1080 x 1920 with
// nothing pressed (one box's colour changes each frame so that each is drawn).
void BM_TwoRedrawnFrames_Floor(benchmark::State& state) {
  Sheet s;
  auto* box = s.scene->Find("Canvas/Sheet/Box 0-0")->GetComponent<engine::Image>();
  const auto before = s.app->Stats().framesPresented;
  bool toggle = false;
  for (auto _ : state) {
    for (int f = 0; f < 2; ++f) {
      toggle = !toggle;
      box->SetColor(toggle ? engine::Color{0.9f, 0.9f, 0.9f, 1} : engine::Color{1, 1, 1, 1});
      s.app->RunFrame();
    }
  }
  state.counters["frames presented/iteration"] =
      static_cast<double>(s.app->Stats().framesPresented - before) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_TwoRedrawnFrames_Floor)->Unit(benchmark::kMillisecond);

// An element in the upper part of the screen: its panel is mirrored below it.
void BM_PressOpensMirroredSelectorPanel_ToLaidOutFrame(benchmark::State& state) {
  Sheet s;
  const Vec2 a = s.centres[19 * 12 + 4], b = s.centres[19 * 12 + 7];
  s.platform->SetRenderInterval(1 << 30);
  const auto before = s.app->Stats().framesPresented;
  int opened = 0, i = 0;
  for (auto _ : state) {
    s.Click((i++ % 2) ? b : a);
    opened += static_cast<int>(s.OpenPanels());
  }
  Report(state, s, before, opened);
}
BENCHMARK(BM_PressOpensMirroredSelectorPanel_ToLaidOutFrame)->Unit(benchmark::kMicrosecond);

// The frames between presses: nothing pressed, the sheet and its open panel idle.
void BM_IdleFrameWithOpenPanel(benchmark::State& state) {
  Sheet s;
  s.Click(s.centres[5 * 12 + 4]);
  for (int i = 0; i < 60; ++i) s.app->RunFrame();
  for (auto _ : state) s.app->RunFrame();
  state.counters["open panels"] = static_cast<double>(s.OpenPanels());
}
BENCHMARK(BM_IdleFrameWithOpenPanel)->Unit(benchmark::kMicrosecond);

}  // namespace
