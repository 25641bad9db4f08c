#include "engine/scene/Object.h"
#include "game/flow/GameStateController.h"
#include "game/flow/RealEstateSelectionGameStep.h"
#include "game/flow/TurnCardController.h"
#include "game/scoring/RealEstateTypeContoller.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"

#include <gtest/gtest.h>

#include <string>

// The score elements of the sheet that the free sheet edits by hand (an estate size, a park, the temps)
// open their panels on the free sheet only: during a guided turn the steps take the presses, and a panel
// opened then stayed open over the rest of the game, the final board included.
namespace {

using brelvin::EffectType;
using sheet_scene_test::SceneApp;
using sheet_scene_test::Screen;

int OpenPanels(SceneApp& s) {
  int n = 0;
  for (engine::Object* parent : {s.scene.MapSelectorPanel, s.scene.ScoreSelectorPanel})
    for (const auto& child : parent->Children())
      if (child->ActiveInHierarchy() && !child->IsDestroying()) ++n;
  return n;
}

TEST(GuidedHandEdits, AScoreElementPressedDuringAGuidedStepOpensNoHandEditPanelAndOnTheFreeSheetItDoes) {
  sheet_scene_test::TempDir data;
  SceneApp s(Screen(1280, 720, "en", data.Path()), brelvin::DefaultLayoutDir(), 5);
  s.scene.Flow->InitialCardState = {
      {5, EffectType::RealEstateAgent}, {9, EffectType::Surveyor}, {11, EffectType::Bis}};
  s.scene.Flow->DealTurnCards();
  s.app.Advance(0.6);
  brelvin::RealEstateTypeContoller* size =
      s.scene.Map->GetComponentsInChildren<brelvin::RealEstateTypeContoller>(true).front();
  const std::string sizePath = size->GetObject().Path();

  // On the free sheet the estate size opens its hand-edit panel; a press on the background closes it.
  s.app.Click(sizePath);
  s.app.Advance(0.5);
  EXPECT_EQ(OpenPanels(s), 1) << "the free sheet edits the estate size by hand";
  s.app.Click(sizePath);
  s.app.Advance(0.5);
  ASSERT_EQ(OpenPanels(s), 0);

  // The guided turn: the same press ticks the size for the real-estate step and opens nothing else.
  s.app.Click(s.scene.Flow->TurnCards[0]->GetObject().Path());
  s.app.Advance(0.5);
  brelvin::LocationModel* house = s.scene.Player->Locations->Rows[0]->Locations[2];
  s.app.Click(sheet_scene_test::HousePath(0, 2));
  s.app.Click(s.scene.ActionBar->Find("ValidateButton")->Path());
  s.app.Advance(0.5);
  ASSERT_NE(dynamic_cast<brelvin::RealEstateSelectionGameStep*>(s.scene.Flow->CurrentStep()), nullptr);
  EXPECT_EQ(house->StreetNumber(), 5);
  s.app.Click(sizePath);
  s.app.Advance(0.5);
  bool ticked = false;
  for (const brelvin::CheckableModel* box : size->Model()->RealEstateChecks)
    ticked = ticked || box->CheckableValue().IsTemporary;
  EXPECT_TRUE(ticked) << "the step took the press";
  EXPECT_EQ(OpenPanels(s), 0) << "no hand-edit panel during a guided step";
  // Nor does a park of the sheet open one while a number is being placed.
  s.app.Click(s.scene.ActionBar->Find("ValidateButton")->Path());
  s.app.Advance(3.0);
  s.app.Click(s.scene.Flow->TurnCards[1]->GetObject().Path());
  s.app.Advance(0.5);
  const std::string track = std::string(sheet_scene_test::kMap) + "/Parks/Parks 0";
  std::string park;
  for (const auto& tree : s.app.Find(track).Children())
    if (park.empty() && tree->Name().rfind("Park ", 0) == 0) park = track + "/" + tree->Name();
  ASSERT_FALSE(park.empty());
  s.app.Click(park);
  s.app.Advance(0.5);
  EXPECT_EQ(OpenPanels(s), 0);
}

}  // namespace
