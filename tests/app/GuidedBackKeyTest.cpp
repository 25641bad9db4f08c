/*
 * Drives the assembled game through clicks, back presses and advanced time, and compares the flow
 * and sheet before and after. One test walks a table of cases: each starts a new app, fixes the
 * hand, presses to the step under test, opens and cancels the quit question there, then finishes
 * the turn to show that the step still works. Two more tests use a hand that fits nowhere, to look
 * at a running refusal and at the game's end. The helpers share no state but the SceneApp passed
 * to them, and time must be advanced between presses for the flow to move on.
 */
#include "core/interaction/IScoreBoard.h"
#include "core/interaction/PopupController.h"
#include "core/layout/TypeName.h"
#include "core/localization/LocalizationManager.h"
#include "engine/ui/Text.h"
#include "game/flow/BisSelectionGameStep.h"
#include "game/flow/CardSelectionGameStep.h"
#include "game/flow/FenceSelectionGameStep.h"
#include "game/flow/FreeScoreSheetGameStep.h"
#include "game/flow/GameEndGameStep.h"
#include "game/flow/GameStateController.h"
#include "game/flow/LandscaperLocationSelectionGameStep.h"
#include "game/flow/LocationSelectionGameStep.h"
#include "game/flow/PoolLocationSelectionGameStep.h"
#include "game/flow/RealEstateSelectionGameStep.h"
#include "game/flow/TempAgencyLocationSelectionGameStep.h"
#include "game/flow/TurnCardController.h"
#include "game/flow/TurnEndGameStep.h"
#include "game/scoring/RefusalModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

// The back key in every step of a guided turn, on the assembled screen: it answers an open question with
// Cancel, else closes the open score board, else asks whether to quit; and the step it was pressed in goes
// on as if nothing had happened.
namespace {

using brelvin::CardState;
using brelvin::EffectType;
using sheet_scene_test::SceneApp;
using sheet_scene_test::Screen;

constexpr const char* kBar = "Canvas/SafeArea/ActionBar/";
constexpr const char* kTitle = "Canvas/SafeArea/Popup/Box/Title";

// Gives the short type name of the current step, or an empty text between steps, so that a step
// can be compared and printed in a failure message.
std::string StepName(SceneApp& s) {
  brelvin::IGameStep* step = s.scene.Flow->CurrentStep();
  return step ? brelvin::ShortTypeNameOf(*step) : "";
}

// A house where the selected card's number may go now.
brelvin::LocationModel* AllowedHouse(SceneApp& s) {
  for (const brelvin::LocationRowModel* street : s.scene.Player->Locations->Rows)
    for (brelvin::LocationModel* house : street->Locations)
      if (house->IsAllowed() && !house->HasStreetNumber()) return house;
  return nullptr;
}

// The half second after the click lets the action bar slide in the buttons of a new step before
// the next press.
void Press(SceneApp& s, const std::string& path) {
  s.app.Click(path);
  s.app.Advance(0.5);
}
void PressCard(SceneApp& s, std::size_t j) {
  Press(s, s.scene.Flow->TurnCards[j]->GetObject().Path());
}
// Leaves the number temporary: it takes Validate to settle it. A failed ASSERT here leaves only
// this helper, so the caller goes on until its own check of the step.
void PlaceNumber(SceneApp& s) {
  brelvin::LocationModel* house = AllowedHouse(s);
  ASSERT_NE(house, nullptr) << StepName(s);
  s.app.Click(sheet_scene_test::HousePath(house->RowNumber(), house->Index()));
}
void Validate(SceneApp& s) {
  Press(s, std::string(kBar) + "ValidateButton");
}

// Everything the player wrote, temporary or not, and the refusals: what a back key must leave as it was.
std::string SheetText(SceneApp& s) {
  std::string out;
  for (const brelvin::LocationRowModel* street : s.scene.Player->Locations->Rows) {
    for (const brelvin::LocationModel* house : street->Locations) {
      // A settled 5 reads "5", a temporary one "5t", and a bis adds "b", so a number that is lost
      // or settled too early changes the text.
      out += std::to_string(house->StreetNumber()) + (house->IsTemporary() ? "t" : "") +
             (house->IsBis() ? "b" : "");
      // A set fence adds "|", a temporary one "|t", and an unset one a space. A house without a
      // fence adds nothing.
      if (house->Fence()) out += house->Fence()->IsSet() ? (house->Fence()->IsTemporary() ? "|t" : "|") : " ";
    }
    out += "\n";
  }
  return out + "refusals " + std::to_string(s.scene.Player->Refusal->RefusalCount());
}

// The back key with nothing open asks whether to quit; a second one answers Cancel. The step and the sheet
// are as they were.
void ExpectQuitQuestionAndCancel(SceneApp& s) {
  const std::string step = StepName(s);
  const std::string sheet = SheetText(s);
  s.app.Back();
  // One frame is enough for the question to open, while closing it below is given half a second.
  s.app.Frame();
  ASSERT_TRUE(s.scene.Popup->IsOpen()) << "in " << step;
  EXPECT_EQ(s.app.Find(kTitle).GetComponent<engine::Text>()->GetText(),
            brelvin::LocalizationManager::Instance()->GetLocalizedValue("confirm_exit"));
  s.app.Back();
  s.app.Advance(0.5);
  EXPECT_FALSE(s.scene.Popup->IsOpen()) << "in " << step;
  // Shows that the second back key was taken as Cancel and not as a yes to quitting.
  EXPECT_EQ(s.app.QuitRequests(), 0);
  EXPECT_EQ(StepName(s), step);
  EXPECT_EQ(SheetText(s), sheet) << "in " << step;
}

// Runs frames until the next hand is dealt and waits for a press.
bool WaitForDeal(SceneApp& s) {
  // Waits at most 100 times 0.1, so 10 seconds, and returns at once if the hand is already there.
  // Only the card selection step counts, so the free sheet's step does not pass for a new deal.
  for (int i = 0; i < 100; ++i) {
    bool dealt = dynamic_cast<brelvin::CardSelectionGameStep*>(s.scene.Flow->CurrentStep()) != nullptr;
    for (const auto& card : s.scene.Flow->TurnCards) dealt = dealt && card->IsDealt();
    if (dealt) return true;
    s.app.Advance(0.1);
  }
  return false;
}

// One row of the table. The step is the exact text StepName must give once reach has run, and the
// name labels failures.
struct Case {
  const char* name;
  CardState card;
  // Presses from the dealt hand (card 1 pressed) to the step under test.
  std::function<void(SceneApp&)> reach;
  const char* step;
  // Presses that end the turn from there.
  std::function<void(SceneApp&)> finish;
};

TEST(GuidedBackKey, InEveryStepItAsksToQuitAndTheStepGoesOnAfterCancel) {
  const auto nothing = [](SceneApp&) {};
  const auto place = [](SceneApp& s) { PlaceNumber(s); };
  const auto placeAndValidate = [](SceneApp& s) {
    PlaceNumber(s);
    Validate(s);
  };
  const auto skip = [](SceneApp& s) { Press(s, std::string(kBar) + "SkipButton"); };
  const auto validateAndSkip = [](SceneApp& s) {
    Validate(s);
    Press(s, std::string(kBar) + "SkipButton");
  };
  // The effect on the card decides which presses are needed. The landscaper, pool and temp agency
  // have their own placement step, so placing a number is enough, while surveyor, bis and
  // real-estate agent need Validate first to move on to a second step.
  const Case cases[] = {
      {"a card's number placement",
       {5, EffectType::Surveyor},
       nothing,
       "LocationSelectionGameStep",
       [validateAndSkip](SceneApp& s) {
         PlaceNumber(s);
         validateAndSkip(s);
       }},
      {"a temporary number", {5, EffectType::Bis}, place, "LocationSelectionGameStep", validateAndSkip},
      {"the surveyor", {5, EffectType::Surveyor}, placeAndValidate, "FenceSelectionGameStep", skip},
      {"a temporary fence",
       {5, EffectType::Surveyor},
       [](SceneApp& s) {
         PlaceNumber(s);
         Validate(s);
         // Takes the first selectable fence and returns, which leaves both loops, so exactly one
         // fence is temporary when the back key comes.
         for (const brelvin::LocationRowModel* street : s.scene.Player->Locations->Rows)
           for (brelvin::LocationModel* house : street->Locations)
             if (house->Fence() && house->Fence()->CanSelect()) {
               s.app.Click(sheet_scene_test::FencePath(house->RowNumber(), house->Index()));
               ASSERT_TRUE(house->Fence()->IsTemporary());
               return;
             }
       },
       "FenceSelectionGameStep",
       [](SceneApp& s) { Validate(s); }},
      {"the bis", {5, EffectType::Bis}, placeAndValidate, "BisSelectionGameStep", skip},
      {"the real-estate agent",
       {5, EffectType::RealEstateAgent},
       placeAndValidate,
       "RealEstateSelectionGameStep",
       [](SceneApp& s) {
         auto* step = dynamic_cast<brelvin::RealEstateSelectionGameStep*>(s.scene.Flow->CurrentStep());
         // Chooses a size by raising the flow's event with the first size the step itself offers,
         // in place of a click on the sheet.
         s.scene.Flow->RealEstateSizeSelected.Raise(*step->RealEstates().front());
         Validate(s);
       }},
      {"the landscaper's provisional park",
       {5, EffectType::Landscaper},
       place,
       "LandscaperLocationSelectionGameStep",
       [](SceneApp& s) { Validate(s); }},
      {"the pool",
       {5, EffectType::PoolManufacturer},
       place,
       "PoolLocationSelectionGameStep",
       [](SceneApp& s) { Validate(s); }},
      {"the temp agency's plus and minus",
       {5, EffectType::TempAgency},
       place,
       "TempAgencyLocationSelectionGameStep",
       [](SceneApp& s) { Validate(s); }},
      {"the turn end",
       {5, EffectType::Landscaper},
       [](SceneApp& s) {
         PlaceNumber(s);
         // Clicks without the half second that Validate would add, so the turn end is examined as
         // soon as it is entered.
         s.app.Click(std::string(kBar) + "ValidateButton");
       },
       "TurnEndGameStep",
       nothing},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Declared before the app, so the folder outlives it. A new one for each case keeps saves from
    // leaking into the next.
    sheet_scene_test::TempDir data;
    SceneApp s(Screen(1280, 720, "en", data.Path()), brelvin::DefaultLayoutDir(), 5);
    // Set before the deal, which uses it. The card under test comes first, because PressCard
    // presses index 0.
    s.scene.Flow->InitialCardState = {c.card, {9, EffectType::Surveyor}, {11, EffectType::Bis}};
    s.scene.Flow->DealTurnCards();
    s.app.Advance(0.6);
    ExpectQuitQuestionAndCancel(s);  // the free sheet
    PressCard(s, 0);
    c.reach(s);
    // Stops the whole test if the presses led elsewhere, since the back key would then be checked
    // in the wrong step.
    ASSERT_EQ(StepName(s), c.step);
    ExpectQuitQuestionAndCancel(s);
    c.finish(s);
    ASSERT_TRUE(WaitForDeal(s)) << "the turn did not go on to a new deal: " << StepName(s);
    ExpectQuitQuestionAndCancel(s);  // the card step
  }
}

TEST(GuidedBackKey, DuringARefusalItAsksAndTheRefusalEndsTheTurnBehindTheQuestion) {
  sheet_scene_test::TempDir data;
  SceneApp s(Screen(1280, 720, "en", data.Path()), brelvin::DefaultLayoutDir(), 5);
  s.scene.Flow->InitialCardState = {
      {15, EffectType::Surveyor}, {15, EffectType::Bis}, {15, EffectType::Landscaper}};
  s.scene.Flow->DealTurnCards();
  s.app.Advance(0.6);
  // Numbers must ascend along a street, so a 15 in every first house leaves no place for another
  // 15. With three 15s in hand, pressing one starts the refusal. This is done after the deal,
  // while the free sheet is still open.
  for (brelvin::LocationRowModel* street : s.scene.Player->Locations->Rows)
    street->Locations[0]->SetStreetNumber(15);
  PressCard(s, 0);
  ASSERT_TRUE(
      s.scene.Flow->CurrentStep() &&
      dynamic_cast<brelvin::LocationSelectionGameStep*>(s.scene.Flow->CurrentStep())->SequenceRunning());
  s.app.Back();
  s.app.Frame();
  ASSERT_TRUE(s.scene.Popup->IsOpen());
  // Long enough for the refusal to run out while the question stays open.
  s.app.Advance(4.0);
  EXPECT_EQ(s.scene.Player->Refusal->RefusalCount(), 1);
  EXPECT_TRUE(s.scene.Popup->IsOpen()) << "the question waits for its answer";
  s.app.Back();
  s.app.Advance(0.5);
  EXPECT_FALSE(s.scene.Popup->IsOpen());
  EXPECT_EQ(s.app.QuitRequests(), 0);
  // The next deal refuses by itself again; the flow goes on and ends the game at the third.
  s.app.Advance(12.0);
  EXPECT_NE(dynamic_cast<brelvin::GameEndGameStep*>(s.scene.Flow->CurrentStep()), nullptr) << StepName(s);
}

TEST(GuidedBackKey, AtTheGameEndItClosesTheFinalBoardThenAsksToQuit) {
  sheet_scene_test::TempDir data;
  SceneApp s(Screen(1280, 720, "en", data.Path()), brelvin::DefaultLayoutDir(), 5);
  s.scene.Flow->InitialCardState = {
      {15, EffectType::Surveyor}, {15, EffectType::Bis}, {15, EffectType::Landscaper}};
  s.scene.Flow->DealTurnCards();
  s.app.Advance(0.6);
  for (brelvin::LocationRowModel* street : s.scene.Player->Locations->Rows)
    street->Locations[0]->SetStreetNumber(15);
  PressCard(s, 0);
  // Runs through all the refusals in one go, with no press, until the game ends by itself.
  s.app.Advance(16.0);
  ASSERT_NE(dynamic_cast<brelvin::GameEndGameStep*>(s.scene.Flow->CurrentStep()), nullptr) << StepName(s);
  brelvin::IScoreBoard* board = s.scene.Flow->ScoreBoard();
  ASSERT_TRUE(board->IsOpen());
  // One press does one thing: it closes the board and must not also open the quit question, which
  // takes the next press.
  s.app.Back();
  s.app.Advance(0.6);
  EXPECT_FALSE(board->IsOpen());
  EXPECT_FALSE(s.scene.Popup->IsOpen());
  ExpectQuitQuestionAndCancel(s);
  // The game end still offers the restart.
  Press(s, std::string(kBar) + "RestartButton");
  EXPECT_TRUE(s.scene.Popup->IsOpen());
}

}  // namespace
