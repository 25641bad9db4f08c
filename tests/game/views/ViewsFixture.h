/*
 * Builds small object trees with the game's view controllers on them, so that a test can drive a
 * view without the real scene. A builder adds a root under the given parent, puts the controller
 * on it, points the controller's fields at new children and returns the controller. ViewsTest
 * provides the models and the parent: its set-up builds the sheet, then makes the canvas object,
 * then lets a second pass. A test reads the result through Shown, which looks elements up by name,
 * so the child names given here have to match what the tests ask for.
 */
#pragma once

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/PlayerSheetFactory.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/HousingEstatePartController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/game/sheet/SheetFixture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PlayerSheet.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace views_test {

// A house view with every element the scene gives it, each a child named after its field.
inline brelvin::LocationController& BuildHouseView(engine::Object& parent, const std::string& name) {
  engine::Object& root = parent.AddChild(name);
  auto& view = root.AddComponent<brelvin::LocationController>();
  auto element = [&root](const char* n) { return &root.AddChild(n); };
  view.ForbiddenImage = element("ForbiddenImage");
  view.Overlay = element("Overlay");
  view.Roundabout = element("Roundabout");
  view.ValidPool = element("ValidPool");
  view.InvalidPool = element("InvalidPool");
  // Num is held in a variable because three fields hang on it: the object itself, its canvas
  // group, and the number's text, which is a child of Num and not of the root like the other
  // texts.
  engine::Object& num = root.AddChild("Num");
  view.Num = &num;
  view.NumCanvasGroup = &num.AddComponent<engine::CanvasGroup>();
  view.StreetNumberText = &num.AddChild("StreetNumberText").AddComponent<engine::Text>();
  view.Bis = element("Bis");
  view.BunkerCapacity = &root.AddChild("BunkerCapacity").AddComponent<engine::Text>();
  view.Barricade = element("Barricade");
  view.InfestedImage = element("InfestedImage");
  view.GardlandImage = element("GardlandImage");
  view.IceCreamCollectedImage = element("IceCreamCollectedImage");
  view.IceCreamMissedImage = element("IceCreamMissedImage");
  view.TrickStroke = element("TrickStroke");
  view.TreatStroke = element("TreatStroke");
  view.BisPenaltyFreeImage = element("BisPenaltyFreeImage");
  view.CollectedEggsIcon = element("CollectedEggsIcon");
  view.CollectedEggsCountText = &root.AddChild("CollectedEggsCountText").AddComponent<engine::Text>();
  return view;
}

// The root is an element too: FenceRootView and the canvas group are on the very object that
// carries the controller, so whatever is done to the root view is done to the controller's own
// object.
inline brelvin::FenceController& BuildFenceView(engine::Object& parent, const std::string& name) {
  engine::Object& root = parent.AddChild(name);
  auto& view = root.AddComponent<brelvin::FenceController>();
  view.FenceRootView = &root;
  view.FenceCanvasGroup = &root.AddComponent<engine::CanvasGroup>();
  view.FenceImage = &root.AddChild("FenceImage");
  view.ForbiddenImage = &root.AddChild("ForbiddenImage");
  view.Overlay = &root.AddChild("Overlay");
  return view;
}

// The canvas group sits on the root, above both PartImage and Overlay, while the two children can
// still be switched on and off one by one.
inline brelvin::HousingEstatePartController& BuildPartView(engine::Object& parent, const std::string& name) {
  engine::Object& root = parent.AddChild(name);
  auto& view = root.AddComponent<brelvin::HousingEstatePartController>();
  view.PartCanvasGroup = &root.AddComponent<engine::CanvasGroup>();
  view.PartImage = &root.AddChild("PartImage");
  view.Overlay = &root.AddChild("Overlay");
  return view;
}

// The app's whole sheet of models in a headless app, and a canvas object to hang views on.
class ViewsTest : public ::testing::Test, public testing_support::PlayerSheet {
 protected:
  // The sheet comes first so that the models are in the scene when the clock runs; work due within
  // the first second is then done before the test body starts.
  void SetUp() override {
    BuildSheet(app.Scene(), "Root");
    sheet = &app.Scene().CreateObject("Sheet");
    app.Advance(1.0);
  }

  // A name that is not found fails the test with that name and then counts as hidden, so the test
  // goes on without touching a null pointer. ActiveSelf is the element's own flag: a hidden parent
  // does not make the answer false.
  static bool Shown(const engine::Object& view, const char* element) {
    const engine::Object* found = view.Find(element);
    EXPECT_NE(found, nullptr) << element;
    return found && found->ActiveSelf();
  }

  testing_support::HeadlessApp app;
  // Null until SetUp has run; it then points into the app's scene.
  engine::Object* sheet = nullptr;
};

}  // namespace views_test
