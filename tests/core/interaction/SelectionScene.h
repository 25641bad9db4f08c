/*
 * Builds a small selection world for tests on a headless app: a canvas, a sheet, a parent for
 * panels and one selection indicator. The scene's constructor fills in the step's panel parent and
 * indicator, and a handler is given both when it is made, so handlers come after the scene. A
 * selected item reaches its handler, which opens a selector bound to the handler's own value,
 * while a press on the background resets the step and through it the current handler. Tests read
 * the outcome from public counters and pointers.
 */
#pragma once

#include "core/interaction/DelegateSelectorModel.h"
#include "core/interaction/ISelectionGameStep.h"
#include "core/interaction/InteractionPrefabs.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/PointerLocker.h"
#include "core/interaction/PointerUpGlobalHandler.h"
#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/interaction/SelectorController.h"
#include "engine/AppContext.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessApp.h"

#include <memory>
#include <string>
#include <vector>

namespace brelvin::testing {

// The owner of the selection, as the free score sheet is: one current handler; a reset ends it and closes
// the indicator when asked.
class TestGameStep : public ISelectionGameStep {
 public:
  void SetCurrentSelection(ISelectionHandler* handler) override { current = handler; }
  IScoreBoard* ScoreBoard() const override { return nullptr; }
  engine::Object* ScoreSelectorPanel() const override { return panels; }
  SelectionIndicatorController* ScoreSelectionIndicator() const override { return indicator; }
  engine::Object* MapSelectorPanel() const override { return panels; }
  SelectionIndicatorController* MapSelectionIndicator() const override { return indicator; }
  void ResetSelection(bool closeSelectionIndicator) override {
    // The call is counted before the check for a current handler, so a reset with nothing selected
    // still raises the count.
    ++resets;
    if (current) current->Reset();
    current = nullptr;
    if (closeSelectionIndicator && indicator) indicator->Close();
  }

  ISelectionHandler* current = nullptr;
  engine::Object* panels = nullptr;
  SelectionIndicatorController* indicator = nullptr;
  int resets = 0;
};

// A sheet element's handler that opens the filled-or-empty selector on its own small model.
class BoxSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  // Reads the indicator and the panels' parent out of the step at this moment, so both must
  // already be set there.
  BoxSelectionHandler(TestGameStep& step, SelectableItem& item, float limitScreenRatio = 1)
      : SelectionHandlerBase(step, item, step.indicator, step.panels), _limitScreenRatio(limitScreenRatio) {}

  int opened = 0;
  int value = 0;
  bool opensPanel = true;
  bool genericPanel = false;  // the generic selector instead of the filled-or-empty one
  SelectorController* panel = nullptr;

 protected:
  void OnItemSelected() override {
    ++opened;
    if (!opensPanel) return;
    // The lambdas hold a raw `this`, so the model may be read or written only while this handler
    // is alive.
    auto model =
        std::make_shared<DelegateSelectorModel>([this] { return value; }, [this](int v) { value = v; });
    panel = genericPanel
                ? &CreateGenericSelectorPanelFromSelectable(*Selectable(), model, _limitScreenRatio, true)
                : &CreateSelectorPanelFromSelectable(*Selectable(), model, _limitScreenRatio, true);
  }
  // Forgets the panel but keeps `opened` and `value`, so a test can still read them after a reset.
  void OnReset() override { panel = nullptr; }

 private:
  float _limitScreenRatio;
};

// A portrait screen with a canvas at scale 1, a background that ends the selection when pressed, a few
// elements, the panels' parent and the selection frame.
class SelectionScene {
 public:
  explicit SelectionScene(engine::ScreenSize screen = {450, 800}) {
    testing_support::HeadlessApp::Options options;
    options.screen = screen;
    app = std::make_unique<testing_support::HeadlessApp>(options);
    InteractionPrefabs::Register(app->Context().Resources());
    auto& scene = app->Scene();
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<PointerUpGlobalHandler>();
    auto& background = canvas->AddChild("Background");
    background.Rect().StretchToParent();
    background.AddComponent<engine::Image>().SetColor({0.98f, 0.96f, 0.91f, 1});
    // Captures `this`, so the scene object has to stay at one address while the app runs.
    background.AddComponent<PointerHandler>().PointerDown.Add([this] { step.ResetSelection(true); });
    sheet = &canvas->AddChild("Sheet");
    sheet->Rect().StretchToParent();
    step.panels = &canvas->AddChild("Panels");
    step.panels->Rect().StretchToParent();
    step.indicator = &InteractionPrefabs::BuildSelectionIndicator(*canvas);
    app->Frame();
  }
  ~SelectionScene() {
    // The handlers refer to items in the app's scene, so they go first, and the app goes while
    // `step` is still there for the background's listener.
    handlers.clear();
    app.reset();
  }

  // An 80 x 80 element centred at `at`, with its panels' anchor `panelOffset` above its centre.
  SelectableItem& AddElement(const std::string& name, engine::Vec2 at, float panelOffset = 60) {
    auto& o = sheet->AddChild(name);
    // With both anchors at the parent's (0, 0) corner, `at` is a plain offset from it: {100, 200}
    // covers x 60 to 140 and y 160 to 240.
    o.Rect().SetAnchors({0, 0}, {0, 0});
    o.Rect().SetSizeDelta({80, 80});
    o.Rect().SetAnchoredPosition(at);
    o.AddComponent<engine::Image>().SetColor({0.85f, 0.80f, 0.70f, 1});
    auto& item = o.AddComponent<SelectableItem>();
    auto& anchor = o.AddChild("PanelAnchor");
    anchor.Rect().SetSizeDelta({10, 10});
    anchor.Rect().SetAnchoredPosition({0, panelOffset});
    item.SetSelectionPanelRect(&anchor.Rect());
    return item;
  }

  BoxSelectionHandler& AddHandler(SelectableItem& item, float limitScreenRatio = 1) {
    // Held by pointer so that the returned references stay valid when the vector grows.
    handlers.push_back(std::make_unique<BoxSelectionHandler>(step, item, limitScreenRatio));
    return *handlers.back();
  }

  std::string PathOf(const engine::Component& c) const { return c.GetObject().Path(); }
  engine::Vec2 SizeOfIndicator() const { return step.indicator->Rect().SizeDelta(); }
  engine::Vec2 PositionOfIndicator() const {
    const auto p = step.indicator->Rect().Position();
    return {p.x, p.y};
  }
  std::size_t OpenPanels() const {
    std::size_t n = 0;
    // A destroyed panel can still be listed among the children for a while, so those marked for
    // destruction are left out of the count.
    for (const auto& child : step.panels->Children())
      if (!child->IsDestroying()) ++n;
    return n;
  }

  std::unique_ptr<testing_support::HeadlessApp> app;
  engine::Object* canvas = nullptr;
  engine::Object* sheet = nullptr;
  TestGameStep step;
  std::vector<std::unique_ptr<BoxSelectionHandler>> handlers;
};

}  // namespace brelvin::testing
