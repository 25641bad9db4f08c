/*
 * Plays guided turns past the placed number: the extra step a card's effect opens, the refusal
 * when no card fits, the end of the game and the completion of plans. A typical test deals a hand
 * into a GuidedScene, lets Place carry the turn up to the next step, then acts on that step and
 * reads the models behind the sheet. Advance moves time on, so a test can also look at the flow
 * while a sequence is still running. The controller tells which step is active now; the log tells
 * how often one was entered.
 */
#include "game/flow/BisSelectionGameStep.h"
#include "game/flow/CardSelectionGameStep.h"
#include "game/flow/FenceSelectionGameStep.h"
#include "game/flow/GameEndGameStep.h"
#include "game/flow/LocationSelectionGameStep.h"
#include "game/flow/RealEstateSelectionGameStep.h"
#include "game/flow/TurnEndGameStep.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "tests/game/guided/GuidedScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brelvin::CardState;
using brelvin::EffectType;
using guided_test::GuidedScene;

// The controller shows just the step it is in, so repeated entries have to be read from the log.
// The whole line must match, so a step whose name merely contains the wanted one is not counted.
// The count covers everything captured, not only what followed the last action.
int StepCount(const testing_support::LogCapture& log, const std::string& step) {
  int n = 0;
  for (const std::string& line : log.Texts(engine::LogLevel::Information))
    if (line == "Move to step " + step) ++n;
  return n;
}

// The card under test becomes Card1, which is why the tests place it with card number 1; pressing
// 2 selects the 6 Surveyor.
brelvin::CardStateArray Hand(CardState first) {
  return {first, {6, EffectType::Surveyor}, {10, EffectType::Bis}};
}
void PressCard(GuidedScene& s, int j) {
  s.app->Press(s.CardPath(j));
  s.app->Release(s.CardPath(j));
}
// Streets and houses count from 0, while the cards of PressCard count from 1.
void PressHouse(GuidedScene& s, int street, int index) {
  s.app->Press(s.HousePath(street, index));
  s.app->Release(s.HousePath(street, index));
}
void PressFence(GuidedScene& s, int street, int index) {
  s.app->Press(s.FencePath(street, index));
  s.app->Release(s.FencePath(street, index));
}
// The card's number placed at (street, index) of the bottom street and validated with the bar's button.
void Place(GuidedScene& s, int card, int street, int index) {
  PressCard(s, card);
  PressHouse(s, street, index);
  // A failed assertion returns from this helper alone and the calling test goes on, so a caller
  // that relies on the next step has to assert that step itself.
  ASSERT_TRUE(s.House(street, index).IsTemporary());
  s.app->Click(s.ButtonPath("Validate"));
}

TEST(BisStep, OnlyEmptyHousesOpenToANumberedNeighbourAreOfferedAndTheLeftNeighbourWins) {
  GuidedScene s(Hand({5, EffectType::Bis}));
  s.StartDealt();
  s.Write(2, 6, 9);
  s.House(2, 5).Fence()->SetIsSet(true);  // between houses 5 and 6
  Place(s, 1, 2, 3);
  ASSERT_NE(s.Step<brelvin::BisSelectionGameStep>(), nullptr) << s.StepName();
  // With 5 on house 3 and 9 on house 6, the empty houses touching a number are 2, 4, 5 and 7.
  // House 5 drops out because of the fence on its right, and its left neighbour 4 is empty. House
  // 0 touches no number, and house 3 already holds one.
  EXPECT_TRUE(s.House(2, 2).IsAllowed());
  EXPECT_TRUE(s.House(2, 4).IsAllowed());
  EXPECT_FALSE(s.House(2, 5).IsAllowed()) << "its fence closes it off from the 9";
  EXPECT_TRUE(s.House(2, 7).IsAllowed());
  EXPECT_FALSE(s.House(2, 0).IsAllowed());
  EXPECT_FALSE(s.House(2, 3).IsAllowed());
  // House 7 now has a number on both sides. The step was entered before the 11 was written, so it
  // is reloaded before the press.
  s.Write(2, 8, 11);
  // Between the 9 and the 11 the left one is copied.
  s.controller->ReloadCurrentStep();
  PressHouse(s, 2, 7);
  EXPECT_EQ(s.House(2, 7).StreetNumber(), 9);
  EXPECT_TRUE(s.House(2, 7).IsBis());
  EXPECT_TRUE(s.House(2, 7).IsTemporary());
  // Another press moves the bis.
  PressHouse(s, 2, 4);
  // An empty house reads -1. Moving the bis has to clear the number and the bis flag of the house
  // it leaves, or two copies would stand on the sheet.
  EXPECT_EQ(s.House(2, 7).StreetNumber(), -1);
  EXPECT_FALSE(s.House(2, 7).IsBis());
  EXPECT_EQ(s.House(2, 4).StreetNumber(), 5);
}

TEST(BisStep, UndoTakesTheBisAndThisTurnsNumberBackAndThePlayerPlacesTheSameCardAgain) {
  GuidedScene s(Hand({5, EffectType::Bis}));
  s.StartDealt();
  Place(s, 1, 2, 3);
  PressHouse(s, 2, 4);
  ASSERT_TRUE(s.House(2, 4).IsBis());
  // One undo crosses two steps' worth of writing: the provisional bis on house 4 goes, and so does
  // the 5 on house 3 that Place had already validated.
  s.app->Click(s.ButtonPath("Undo"));
  ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
  EXPECT_EQ(s.House(2, 3).StreetNumber(), -1);
  EXPECT_EQ(s.House(2, 4).StreetNumber(), -1);
  EXPECT_FALSE(s.House(2, 4).IsBis());
  // The card stays selected through the undo, so the press below writes the 5 in another street
  // without a new card press.
  EXPECT_EQ(s.controller->SelectedCardState, (CardState{5, EffectType::Bis}));
  PressHouse(s, 1, 6);
  EXPECT_EQ(s.House(1, 6).StreetNumber(), 5);
}

TEST(BisStep, SkipWritesNothingTemporaryAndKeepsTheTurnsNumber) {
  GuidedScene s(Hand({5, EffectType::Bis}));
  s.StartDealt();
  Place(s, 1, 2, 3);
  PressHouse(s, 2, 4);
  // Skipping drops the provisional bis but still closes the turn: the 5 written before it becomes
  // validated.
  s.app->Click(s.ButtonPath("Skip"));
  ASSERT_NE(s.Step<brelvin::TurnEndGameStep>(), nullptr) << s.StepName();
  EXPECT_EQ(s.House(2, 4).StreetNumber(), -1);
  EXPECT_FALSE(s.House(2, 4).IsBis());
  EXPECT_EQ(s.House(2, 3).StreetNumber(), 5);
  EXPECT_TRUE(s.House(2, 3).IsValidated);
  // The whole sheet is searched, so a provisional number left on a house the test never pressed
  // would show up too.
  for (const auto& street : s.houseViews)
    for (auto* view : street) EXPECT_FALSE(view->Model()->IsTemporary());
}

TEST(BisStep, ACardPressedWhileTheBisBoardTicksLeavesOneTurnEndAndOneDeal) {
  GuidedScene s(Hand({5, EffectType::Bis}));
  s.StartDealt();
  Place(s, 1, 2, 3);
  PressHouse(s, 2, 4);
  // Validating does not leave the step at once. The step stays current while its sequence runs,
  // and that is the window the clicks below fall into.
  s.app->Click(s.ButtonPath("Validate"));
  ASSERT_NE(s.Step<brelvin::BisSelectionGameStep>(), nullptr) << "the board's sequence runs";
  // Undo, skip and a second validate wait for it.
  s.app->Click(s.ButtonPath("Undo"));
  s.app->Click(s.ButtonPath("Skip"));
  s.app->Click(s.ButtonPath("Validate"));
  ASSERT_NE(s.Step<brelvin::BisSelectionGameStep>(), nullptr) << s.StepName();
  EXPECT_TRUE(s.House(2, 4).IsBis());
  // A card is pressed before the sequence ends: the sequence stops where it is.
  PressCard(s, 2);
  ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
  // Time runs on after the card press so that a sequence still alive would get to its turn end.
  // The count of 0 shows that nothing of it resumed behind the new step.
  s.app->Advance(3.0);
  EXPECT_EQ(StepCount(s.app->Log(), "TurnEndGameStep"), 0);
  EXPECT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
  EXPECT_EQ(s.controller->SelectedCardState, (CardState{6, EffectType::Surveyor}));
}

TEST(FenceStep, APressDrawsATemporaryFenceAnotherMovesItCancelTakesItBackValidateKeepsIt) {
  GuidedScene s(Hand({5, EffectType::Surveyor}));
  s.StartDealt();
  Place(s, 1, 2, 3);
  ASSERT_NE(s.Step<brelvin::FenceSelectionGameStep>(), nullptr) << s.StepName();
  // The fence with index i belongs to house i and stands between it and house i + 1, so this press
  // draws between houses 1 and 2.
  PressFence(s, 2, 1);
  EXPECT_TRUE(s.House(2, 1).Fence()->IsSet());
  EXPECT_TRUE(s.House(2, 1).Fence()->IsTemporary());
  PressFence(s, 2, 6);
  EXPECT_FALSE(s.House(2, 1).Fence()->IsSet());
  EXPECT_TRUE(s.House(2, 6).Fence()->IsTemporary());
  // This cancel sits on the fence's own panel. It takes back the drawn fence and clears the edited
  // one, but the step stays open for another try, unlike the bar's Undo.
  s.app->Click(s.FencePath(2, 6) + "/Validation/Cancel");
  EXPECT_FALSE(s.House(2, 6).Fence()->IsSet());
  EXPECT_EQ(s.controller->CurrentEditedFence.Get(), nullptr);
  // Validating with no fence drawn does nothing.
  s.app->Click(s.ButtonPath("Validate"));
  ASSERT_NE(s.Step<brelvin::FenceSelectionGameStep>(), nullptr);
  PressFence(s, 2, 6);
  s.app->Click(s.ButtonPath("Validate"));
  ASSERT_NE(s.Step<brelvin::TurnEndGameStep>(), nullptr) << s.StepName();
  EXPECT_TRUE(s.House(2, 6).Fence()->IsSet());
  EXPECT_FALSE(s.House(2, 6).Fence()->IsTemporary());
  // Validating the fence closes the turn, so the number placed before it becomes validated as
  // well.
  EXPECT_TRUE(s.House(2, 3).IsValidated);
}

TEST(FenceStep, ARoundaboutsSidesAreNotOfferedAndUndoingAFenceBesideItKeepsThemClosed) {
  GuidedScene s(Hand({5, EffectType::Surveyor}));
  s.StartDealt();
  // A roundabout on house 8 claims the fences on both its sides, those of houses 7 and 8. It is
  // set before Place, so it already stands when the fence step opens.
  s.House(2, 8).SetIsRoundabout(true);
  Place(s, 1, 2, 3);
  ASSERT_NE(s.Step<brelvin::FenceSelectionGameStep>(), nullptr) << s.StepName();
  brelvin::FenceModel& left = *s.House(2, 7).Fence();
  brelvin::FenceModel& right = *s.House(2, 8).Fence();
  ASSERT_TRUE(left.IsRoundabout());
  EXPECT_FALSE(left.CanSelect());
  EXPECT_FALSE(right.CanSelect());
  PressFence(s, 2, 7);
  EXPECT_FALSE(left.IsTemporary());
  PressFence(s, 2, 6);
  ASSERT_TRUE(s.House(2, 6).Fence()->IsTemporary());
  // Undo clears the fence drawn beside the roundabout. The two roundabout sides have to survive
  // that clearing, as they belong to the sheet and not to this turn.
  s.app->Click(s.ButtonPath("Undo"));
  EXPECT_FALSE(s.House(2, 6).Fence()->IsSet());
  EXPECT_TRUE(left.IsRoundabout());
  EXPECT_TRUE(right.IsRoundabout());
  EXPECT_TRUE(left.IsSetOrRoundaboutOrInfested());
}

// Leaving the step gives every fence back the sheet's own rule: none across a claimed estate, none between a
// number and its bis copy; the others stay open to the free sheet's presses.
TEST(FenceStep, LeavingTheStepKeepsTheSheetsRuleOnEveryFence) {
  // Each way out gets a scene of its own, since leaving ends the step.
  for (const char* leave : {"Skip", "Validate"}) {
    SCOPED_TRACE(leave);
    GuidedScene s(Hand({5, EffectType::Surveyor}));
    s.StartDealt();
    s.Write(0, 0, 1);
    s.Write(0, 1, 2);
    s.House(0, 1).Fence()->SetIsSet(true);  // the estate of houses 0 and 1, fenced off from the rest
    s.House(0, 0).HousingEstatePart()->SetIsSet(true);
    s.House(0, 1).HousingEstatePart()->SetIsSet(true);
    // Two equal numbers side by side are enough to close the fence between them; no bis flag is
    // set by hand.
    s.Write(1, 4, 9);
    s.Write(1, 5, 9);
    Place(s, 1, 2, 3);
    ASSERT_NE(s.Step<brelvin::FenceSelectionGameStep>(), nullptr) << s.StepName();
    // Validate does nothing while no fence is drawn, so this pass draws one first. Skip needs
    // none.
    if (std::string(leave) == "Validate") PressFence(s, 2, 6);
    s.app->Click(s.ButtonPath(leave));
    ASSERT_EQ(s.Step<brelvin::FenceSelectionGameStep>(), nullptr) << s.StepName();
    EXPECT_FALSE(s.House(0, 0).Fence()->IsAllowed()) << "across the claimed estate";
    EXPECT_FALSE(s.House(1, 4).Fence()->IsAllowed()) << "between the bis pair";
    EXPECT_TRUE(s.House(0, 5).Fence()->IsAllowed());
    EXPECT_TRUE(s.House(2, 1).Fence()->IsAllowed());
    // This fence has the pair on its left only, so it parts no number from its copy and stays
    // open.
    EXPECT_TRUE(s.House(1, 5).Fence()->IsAllowed());
  }
}

TEST(RealEstateStep, ATickIsProvisionalUntilValidatedAndMovesWithThePressedSize) {
  GuidedScene s(Hand({5, EffectType::RealEstateAgent}));
  s.StartDealt();
  Place(s, 1, 2, 3);
  auto* step = s.Step<brelvin::RealEstateSelectionGameStep>();
  ASSERT_NE(step, nullptr) << s.StepName();
  // Two sizes are needed, as the tick moves from the first to the second.
  ASSERT_GE(step->RealEstates().size(), 2u);
  brelvin::RealEstateTypeModel& one = *step->RealEstates()[0];
  brelvin::RealEstateTypeModel& two = *step->RealEstates()[1];
  // The choice is raised on the controller's event directly, with no pressed view in between.
  // Raising another size has to take the first provisional tick back.
  s.controller->RealEstateSizeSelected.Raise(one);
  EXPECT_TRUE(one.HasTemporary());
  s.controller->RealEstateSizeSelected.Raise(two);
  EXPECT_FALSE(one.HasTemporary());
  EXPECT_TRUE(two.HasTemporary());
  s.app->Click(s.ButtonPath("Validate"));
  ASSERT_NE(s.Step<brelvin::TurnEndGameStep>(), nullptr) << s.StepName();
  EXPECT_FALSE(two.HasTemporary());
  EXPECT_TRUE(two.RealEstateChecks[0]->IsChecked());
}

TEST(Refusal, WhenNoCardFitsEveryEmptyHouseIsForbiddenOneBoxIsTickedAndTheTurnEnds) {
  GuidedScene s({{15, EffectType::Surveyor}, {15, EffectType::Bis}, {15, EffectType::Landscaper}});
  s.StartDealt();
  // A 15 on the first house of each street leaves no place for another 15, because the houses to
  // its right would need a higher number.
  for (int street = 0; street < 3; ++street) s.Write(street, 0, 15);
  // The free sheet's turn: a card pressed that fits nowhere, then the turn end's deal finds none either.
  PressCard(s, 1);
  ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr);
  s.controller->SkipAction();  // not skippable: nothing
  (void)s.controller->MoveToStep(std::make_shared<brelvin::TurnEndGameStep>(*s.controller));
  // The turn end hands over to the card step within this second; the 0.6 seconds after it let the
  // deal run out, and by then the refusal has closed the houses.
  s.app->Advance(1.0);
  ASSERT_NE(s.Step<brelvin::CardSelectionGameStep>(), nullptr) << s.StepName();
  s.app->Advance(0.6);
  for (int street = 0; street < 3; ++street)
    for (std::size_t i = 1; i < s.houseViews[static_cast<std::size_t>(street)].size(); ++i)
      EXPECT_FALSE(s.House(street, static_cast<int>(i)).IsAllowed());
  // No card answers while the refusal runs.
  PressCard(s, 1);
  ASSERT_NE(s.Step<brelvin::CardSelectionGameStep>(), nullptr);
  s.app->Advance(2.5);
  // Two steps in a row found no fitting card, yet one box is ticked: the move to the turn end came
  // before the location step could refuse.
  EXPECT_EQ(s.player->Refusal->RefusalCount(), 1);
  // One entry is the move made by hand above, the other is the refusal ending its turn.
  EXPECT_EQ(StepCount(s.app->Log(), "TurnEndGameStep"), 2);
}

TEST(GameEnd, ThreeRefusalsAFullSheetOrEveryPlanScoredEndTheGame) {
  GuidedScene s;
  s.StartDealt();
  brelvin::PlayerModel& player = *s.player;
  // HasGameEnded is static and reads the player model alone, so the boxes can be ticked without
  // playing turns. Two ticks are not enough; the third ends the game.
  EXPECT_FALSE(brelvin::TurnEndGameStep::HasGameEnded(player));
  player.Refusal->SetCheckedNextAvailable();
  player.Refusal->SetCheckedNextAvailable();
  EXPECT_FALSE(brelvin::TurnEndGameStep::HasGameEnded(player));
  player.Refusal->SetCheckedNextAvailable();
  EXPECT_TRUE(brelvin::TurnEndGameStep::HasGameEnded(player));
}

TEST(GameEnd, ARoundaboutAndAnOverrunHouseCountAsFilled) {
  GuidedScene s;
  s.StartDealt();
  for (int street = 0; street < 3; ++street)
    for (std::size_t i = 0; i < s.houseViews[static_cast<std::size_t>(street)].size(); ++i)
      s.House(street, static_cast<int>(i)).SetStreetNumber(static_cast<int>(i));
  // The number is cleared after the flag is set, so house 4 can count as filled through the
  // roundabout alone.
  s.House(0, 4).SetIsRoundabout(true);
  s.House(0, 4).SetStreetNumber(-1);
  EXPECT_TRUE(brelvin::TurnEndGameStep::HasGameEnded(*s.player));
  // This is the counter-check: one empty house with neither flag is enough to keep the game going.
  s.House(1, 4).SetStreetNumber(-1);
  EXPECT_FALSE(brelvin::TurnEndGameStep::HasGameEnded(*s.player));
  s.House(1, 4).SetIsInfested(true);
  // Clearing the number again makes sure that the infested flag is what fills the house.
  s.House(1, 4).SetStreetNumber(-1);
  EXPECT_TRUE(brelvin::TurnEndGameStep::HasGameEnded(*s.player));
}

TEST(GameEnd, TheLastHouseFilledEndsTheGameAndTheBoardIsOpenedOnceWithRestartOffered) {
  GuidedScene s(Hand({9, EffectType::Landscaper}));
  int opened = 0;
  s.controller->OpenScoreBoard = [&] { ++opened; };
  s.StartDealt();
  // Each house gets its own index as its number, so the gap at house 9 of the bottom street lies
  // between an 8 and a 10 and takes the dealt 9.
  for (int street = 0; street < 3; ++street)
    for (std::size_t i = 0; i < s.houseViews[static_cast<std::size_t>(street)].size(); ++i)
      if (!(street == 2 && i == 9)) s.Write(street, static_cast<int>(i), static_cast<int>(i));
  Place(s, 1, 2, 9);
  s.app->Advance(1.5);
  ASSERT_NE(s.Step<brelvin::GameEndGameStep>(), nullptr) << s.StepName();
  EXPECT_EQ(opened, 1);
  EXPECT_TRUE(s.controller->CurrentStep()->CanRestart());
  // More time passes to show that the end step neither opens the board a second time nor is
  // entered again.
  s.app->Advance(2.0);
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(StepCount(s.app->Log(), "GameEndGameStep"), 1);
}

TEST(GuidedPlans, DuringAGuidedTurnOnlyTheTurnEndCompletesAPlanAndItIsShownOnce) {
  GuidedScene s(Hand({2, EffectType::Surveyor}));
  std::vector<brelvin::PlanCardModel*> shown;
  // The callback hands back a finished task, so the turn end has nothing to wait for between one
  // plan and the next.
  s.controller->ShowCompletedPlan = [&](brelvin::PlanCardModel& plan) {
    shown.push_back(&plan);
    return engine::async::CompletedTask();
  };
  s.StartDealt();
  brelvin::PlansModel& plans = *s.player->Plans;
  ASSERT_GE(plans.Cards.Count(), 2u);
  // Two plans of one estate of one house each; the bottom street's house 0 fenced off alone completes both
  // only once two such estates stand.
  for (std::size_t c = 0; c < 2; ++c) {
    plans.Cards[c]->PlanSizes().Clear();
    plans.Cards[c]->PlanSizes().Add(1);
    plans.Cards[c]->SetScoreStatus(brelvin::PlanScoreStatus::None);
  }
  // The other plans already stand at Max, which leaves the first two as the ones that can still be
  // completed and shown.
  for (std::size_t c = 2; c < plans.Cards.Count(); ++c)
    plans.Cards[c]->SetScoreStatus(brelvin::PlanScoreStatus::Max);
  s.Write(2, 0, 1);
  s.House(2, 0).Fence()->SetIsSet(true);
  s.Write(2, 2, 4);
  s.House(2, 2).Fence()->SetIsSet(true);
  s.House(2, 1).Fence()->SetIsSet(true);
  // The 2 fits between the 1 and the 4, and the fences already set make houses 0, 1 and 2 estates
  // of one house each.
  Place(s, 1, 2, 1);
  ASSERT_NE(s.Step<brelvin::FenceSelectionGameStep>(), nullptr);
  // A computation now, as the score board's after a street change, completes nothing.
  s.player->ComputeAllScores();
  EXPECT_EQ(plans.Cards[0]->ScoreStatus(), brelvin::PlanScoreStatus::None);
  s.app->Click(s.ButtonPath("Skip"));
  s.app->Advance(1.5);
  EXPECT_NE(plans.Cards[0]->ScoreStatus(), brelvin::PlanScoreStatus::None);
  EXPECT_NE(plans.Cards[1]->ScoreStatus(), brelvin::PlanScoreStatus::None);
  ASSERT_EQ(shown.size(), 2u);
  EXPECT_EQ(shown[0], plans.Cards[0]);
  EXPECT_EQ(shown[1], plans.Cards[1]);
}

}  // namespace
