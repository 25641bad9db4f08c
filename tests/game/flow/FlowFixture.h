#pragma once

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
#include "engine/ui/RectTransform.h"
#include "game/PlayerSheetFactory.h"
#include "game/flow/HouseSelectionHandler.h"
#include "game/flow/RailController.h"
#include "game/flow/RailPrefabs.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/HouseController.h"
#include "game/sheet/HousingEstatePartController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/game/views/ViewsFixture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PlayerSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace flow_test {

// The owner of the selection, as the free sheet is: one current handler; a reset ends it and closes the
// indicator when asked.
class TestGameStep : public brelvin::ISelectionGameStep {
 public:
  void SetCurrentSelection(brelvin::ISelectionHandler* handler) override { current = handler; }
  brelvin::IScoreBoard* ScoreBoard() const override { return scoreBoard; }
  engine::Object* ScoreSelectorPanel() const override { return panels; }
  brelvin::SelectionIndicatorController* ScoreSelectionIndicator() const override { return scoreIndicator; }
  engine::Object* MapSelectorPanel() const override { return panels; }
  brelvin::SelectionIndicatorController* MapSelectionIndicator() const override { return indicator; }
  void ResetSelection(bool closeSelectionIndicator) override {
    if (current) current->Reset();
    current = nullptr;
    if (closeSelectionIndicator) {
      if (indicator) indicator->Close();
      if (scoreIndicator) scoreIndicator->Close();
    }
  }

  brelvin::ISelectionHandler* current = nullptr;
  brelvin::IScoreBoard* scoreBoard = nullptr;
  engine::Object* panels = nullptr;
  brelvin::SelectionIndicatorController* indicator = nullptr;
  brelvin::SelectionIndicatorController* scoreIndicator = nullptr;
};

// A landscape screen at canvas scale 1 with the app's whole sheet of models, a view for every house (with its
// selectable item, its fence view and its estate-part view, as the sheet lays them out), the panels' parent,
// both selection frames and a background that ends the selection. The top street sits in the upper part of
// the screen, where panels open mirrored below their element.
class FlowTest : public ::testing::Test, public testing_support::PlayerSheet {
 protected:
  static constexpr float kHouseWidth = 80;
  static constexpr float kHouseHeight = 100;
  static constexpr float kPitch = 88;
  static constexpr float kPanelLift = 95;

  static testing_support::HeadlessApp::Options Screen() {
    testing_support::HeadlessApp::Options o;
    o.screen = {1280, 720};
    return o;
  }

  FlowTest() : app(Screen()) {
    brelvin::RailPrefabs::Register(app.Context().Resources());
    auto& scene = app.Scene();
    BuildSheet(scene, "Models");
    canvas = &scene.CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<brelvin::PointerUpGlobalHandler>();
    engine::Object& background = canvas->AddChild("Background");
    background.Rect().StretchToParent();
    background.AddComponent<engine::Image>().SetColor({0.98f, 0.96f, 0.91f, 1});
    background.AddComponent<brelvin::PointerHandler>().PointerDown.Add([this] { step.ResetSelection(true); });
    sheet = &canvas->AddChild("Sheet");
    sheet->Rect().StretchToParent();
    for (int r = 0; r < 3; ++r) BuildStreetViews(r);
    step.panels = &canvas->AddChild("Panels");
    step.panels->Rect().StretchToParent();
    step.indicator = &brelvin::InteractionPrefabs::BuildSelectionIndicator(*canvas);
    step.scoreIndicator = &brelvin::InteractionPrefabs::BuildSelectionIndicator(*canvas);
    app.Advance(1.0);
  }
  ~FlowTest() override { handlers.clear(); }

  bool Locked() { return brelvin::PointerLocker::Instance(app.Context()).IsLocked(); }

  // --- the sheet
  // Every house may take a number, as on a fresh free sheet.
  void AllowAll() const {
    for (int r = 0; r < 3; ++r)
      for (brelvin::LocationModel* house : Street(r).Locations) {
        house->SetIsAllowed(true);
        house->SetCanSelect(true);
      }
  }

  // --- the views
  std::string HousePath(int row, int index) const {
    return "Canvas/Sheet/Street " + std::to_string(row) + "/House " + std::to_string(index);
  }
  brelvin::HouseController& HouseView(int row, int index) {
    return *app.Find(HousePath(row, index)).GetComponent<brelvin::HouseController>();
  }
  brelvin::LocationController& LocationView(int row, int index) {
    return *app.Find(HousePath(row, index)).GetComponent<brelvin::LocationController>();
  }
  std::string ShownNumber(int row, int index) { return LocationView(row, index).StreetNumberText->GetText(); }

  brelvin::HouseSelectionHandler& AddHouseHandler(int row, int index) {
    auto handler = std::make_unique<brelvin::HouseSelectionHandler>(step, HouseView(row, index), player,
                                                                    &Configuration());
    auto& ref = *handler;
    handlers.push_back(std::move(handler));
    return ref;
  }
  void AddHouseHandlers() {
    for (int r = 0; r < 3; ++r)
      for (int i = 0; i < static_cast<int>(Street(r).Locations.Count()); ++i) AddHouseHandler(r, i);
  }

  // --- the rail
  brelvin::RailController* Rail() const {
    for (const auto& child : step.panels->Children())
      if (!child->IsDestroying())
        if (auto* rail = child->GetComponent<brelvin::RailController>()) return rail;
    return nullptr;
  }
  std::string RailPath() const { return "Canvas/Panels/HouseNumberSelectorPanel"; }
  std::size_t OpenPanels() const {
    std::size_t n = 0;
    for (const auto& child : step.panels->Children())
      if (!child->IsDestroying()) ++n;
    return n;
  }
  // Opens the rail of a house with a press and a release on it, and lets the frame settle.
  brelvin::RailController* OpenRail(int row, int index) {
    app.Click(HousePath(row, index));
    app.Advance(0.4);
    return Rail();
  }
  // Drags the strip slowly (no flick) by `entries` entries: positive brings later entries to the middle.
  void DragStrip(int entries, int stepsPerEntry = 12) {
    const float width = EntryWidthInPixels();
    const int steps = std::max(1, std::abs(entries) * stepsPerEntry);
    app.Drag(RailPath() + "/Strip", {-width * static_cast<float>(entries), 0}, steps);
  }
  float EntryWidthInPixels() {
    engine::Object& content = app.Find(RailPath() + "/Strip/Content");
    for (const auto& child : content.Children())
      if (child->ActiveSelf() && !child->IsDestroying()) return child->Rect().WorldRect().width;
    return 0;
  }
  std::vector<int> RailNumbers() const {
    std::vector<int> out;
    if (auto* rail = Rail())
      for (const auto& item : rail->Items()) out.push_back(item.Number);
    return out;
  }

  testing_support::HeadlessApp app;
  engine::Object* canvas = nullptr;
  engine::Object* sheet = nullptr;
  TestGameStep step;
  std::vector<std::unique_ptr<brelvin::ISelectionHandler>> handlers;

 private:
  void BuildStreetViews(int row) {
    engine::Object& street = sheet->AddChild("Street " + std::to_string(row));
    street.Rect().StretchToParent();
    const float y = 560 - 190 * static_cast<float>(row);
    for (int i = 0; i < static_cast<int>(Street(row).Locations.Count()); ++i) {
      brelvin::LocationModel& model = House(row, i);
      auto& view = views_test::BuildHouseView(street, "House " + std::to_string(i));
      engine::Object& o = view.GetObject();
      o.Rect().SetAnchors({0, 0}, {0, 0});
      o.Rect().SetSizeDelta({kHouseWidth, kHouseHeight});
      o.Rect().SetAnchoredPosition({70 + kPitch * static_cast<float>(i), y});
      o.AddComponent<engine::Image>().SetColor({1, 1, 1, 1});
      auto& item = o.AddComponent<brelvin::SelectableItem>();
      engine::Object& anchor = o.AddChild("PanelAnchor");
      anchor.Rect().SetSizeDelta({10, 10});
      anchor.Rect().SetAnchoredPosition({0, kPanelLift});
      item.SetSelectionPanelRect(&anchor.Rect());
      auto& house = o.AddComponent<brelvin::HouseController>();
      house.Location = &view;
      house.Selectable = &item;
      view.House = &house;
      // The written number in the pen's colour, large enough to see in a picture.
      engine::Text& number = *view.StreetNumberText.Get();
      number.Rect().StretchToParent();
      number.SetFontSize(48);
      number.SetBold(true);
      number.SetAlignment(engine::TextAnchor::MiddleCenter);
      number.SetColor({0.122f, 0.310f, 0.820f, 1});
      number.SetRaycastTarget(false);
      view.Num->Rect().StretchToParent();
      // The house's marks stay inside its cell and leave the presses to its selectable item.
      for (engine::Text* text : o.GetComponentsInChildren<engine::Text>(true)) {
        text->SetRaycastTarget(false);
        text->Rect().StretchToParent();
      }
      view.SetModel(&model);

      // The fence between this house and the next, a thin strip on the house's right edge.
      auto& fence = views_test::BuildFenceView(street, "Fence " + std::to_string(i));
      engine::Object& f = fence.GetObject();
      f.Rect().SetAnchors({0, 0}, {0, 0});
      f.Rect().SetSizeDelta({kPitch - kHouseWidth, kHouseHeight});
      f.Rect().SetAnchoredPosition({70 + kPitch * static_cast<float>(i) + kPitch / 2, y});
      f.AddComponent<engine::Image>().SetColor({0.9f, 0.9f, 0.9f, 1});
      auto& fenceItem = f.AddComponent<brelvin::SelectableItem>();
      fence.Selectable = &fenceItem;
      fence.SetModel(model.Fence());
      view.Fence = &fence;

      // The estate-part bracket under the house.
      auto& part = views_test::BuildPartView(street, "Part " + std::to_string(i));
      engine::Object& p = part.GetObject();
      p.Rect().SetAnchors({0, 0}, {0, 0});
      p.Rect().SetSizeDelta({kHouseWidth, 16});
      p.Rect().SetAnchoredPosition({70 + kPitch * static_cast<float>(i), y - kHouseHeight / 2 - 12});
      p.AddComponent<engine::Image>().SetColor({0.9f, 0.9f, 0.9f, 1});
      auto& partItem = p.AddComponent<brelvin::SelectableItem>();
      part.Selectable = &partItem;
      part.SetModel(model.HousingEstatePart());
      view.HousingEstatePart = &part;
    }
  }
};

}  // namespace flow_test
