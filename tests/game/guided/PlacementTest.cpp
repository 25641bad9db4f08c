/*
 * Follows a turn from the pressed card to the written number: which houses are offered, how a
 * provisional number moves or is taken back, and what validation keeps. Pressing a card opens the
 * location step that suits its effect, pressing a house writes the number there for now, and
 * validating ends the turn, at once or after a short sequence. Landscaper, pool and temp agency
 * cards add their own provisional marks, which have to follow the number. The last test covers a
 * hand in which the pressed card, or no card at all, fits.
 */
#include "core/interaction/ValidationPanel.h"
#include "game/flow/BisSelectionGameStep.h"
#include "game/flow/CardSelectionGameStep.h"
#include "game/flow/FenceSelectionGameStep.h"
#include "game/flow/LandscaperLocationSelectionGameStep.h"
#include "game/flow/LocationSelectionGameStep.h"
#include "game/flow/PoolLocationSelectionGameStep.h"
#include "game/flow/TempAgencyLocationSelectionGameStep.h"
#include "game/flow/TurnEndGameStep.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PoolScoreModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/SingleScoreModel.h"
#include "tests/game/guided/GuidedScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brelvin::CardState;
using brelvin::EffectType;
using guided_test::GuidedScene;

// The comparison takes the whole line, so LandscaperLocationSelectionGameStep is not found when
// LocationSelectionGameStep is asked for. The lines come from the whole capture, so a size of 1
// means one entry since logging began.
std::vector<std::string> StepLines(const testing_support::LogCapture& log, const std::string& step) {
  std::vector<std::string> lines;
  for (const std::string& line : log.Texts(engine::LogLevel::Information))
    if (line == "Move to step " + step) lines.push_back(line);
  return lines;
}

// A hand whose first card is `first`; the others fit anywhere too.
brelvin::CardStateArray Hand(CardState first) {
  return {first, {6, EffectType::Surveyor}, {10, EffectType::Bis}};
}

// Cards count from 1, while streets and houses count from 0.
void PressCard(GuidedScene& s, int j) {
  s.app->Press(s.CardPath(j));
  s.app->Release(s.CardPath(j));
}
void PressHouse(GuidedScene& s, int street, int index) {
  s.app->Press(s.HousePath(street, index));
  s.app->Release(s.HousePath(street, index));
}

TEST(Placement, OnlyTheHousesWhereTheNumberFitsAreOfferedAndTheSecondPressMovesTheNumber) {
  GuidedScene s(Hand({5, EffectType::Surveyor}));
  s.StartDealt();
  s.Write(0, 3, 4);
  s.Write(0, 6, 8);
  PressCard(s, 1);
  ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
  // Numbers rise along a street. With a 4 on house 3 and an 8 on house 6, a 5 fits on houses 4 and
  // 5; further left it would have to be below 4, further right above 8.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(s.House(0, i).IsAllowed(), i == 4 || i == 5) << i;
  EXPECT_TRUE(s.House(1, 3).IsAllowed()) << "a street without numbers takes it anywhere";

  PressHouse(s, 0, 4);
  EXPECT_EQ(s.House(0, 4).StreetNumber(), 5);
  EXPECT_TRUE(s.House(0, 4).IsTemporary());
  EXPECT_TRUE(s.controller->CurrentValidation());
  // No cancel is needed to change one's mind: the second press empties house 4, back to -1, before
  // the 5 stands on house 5.
  PressHouse(s, 0, 5);
  EXPECT_EQ(s.House(0, 4).StreetNumber(), -1);
  EXPECT_FALSE(s.House(0, 4).IsTemporary());
  EXPECT_EQ(s.House(0, 5).StreetNumber(), 5);
  EXPECT_TRUE(s.House(0, 5).IsTemporary());
  // Forbidden and numbered houses take nothing.
  PressHouse(s, 0, 1);
  PressHouse(s, 0, 3);
  EXPECT_EQ(s.House(0, 1).StreetNumber(), -1);
  EXPECT_EQ(s.House(0, 3).StreetNumber(), 4);
  EXPECT_EQ(s.House(0, 5).StreetNumber(), 5);
}

TEST(Placement, CancelTakesTheNumberAndThePanelBackAndTheHouseCanBePressedAgain) {
  GuidedScene s(Hand({5, EffectType::Surveyor}));
  s.StartDealt();
  PressCard(s, 1);
  PressHouse(s, 2, 4);
  ASSERT_EQ(s.House(2, 4).StreetNumber(), 5);
  s.app->Click(s.PanelButton(2, 4, "Cancel"));
  // One frame runs before the panel is looked up, so that its removal has taken effect.
  s.app->Frame();
  EXPECT_EQ(s.House(2, 4).StreetNumber(), -1);
  EXPECT_EQ(s.controller->CurrentValidation(), nullptr);
  EXPECT_EQ(s.HouseView(2, 4).GetObject().Find("Validation"), nullptr);
  // No card is pressed again here: cancelling takes back the number but leaves the card and its
  // step in place.
  PressHouse(s, 2, 4);
  EXPECT_EQ(s.House(2, 4).StreetNumber(), 5);
  EXPECT_TRUE(s.House(2, 4).IsTemporary());
}

TEST(Placement, ALandscaperNumberTicksItsStreetsParkFollowsItAndIsKeptOnValidation) {
  GuidedScene s(Hand({5, EffectType::Landscaper}));
  s.StartDealt();
  ASSERT_EQ(s.controller->Landscapers.size(), 3u);
  // There is one landscaper row for each street, in street order, so a number in street 1 ticks
  // the second row and one in street 2 the third.
  brelvin::LandscaperModel& second = *s.controller->Landscapers[1];
  brelvin::LandscaperModel& third = *s.controller->Landscapers[2];
  PressCard(s, 1);
  ASSERT_NE(s.Step<brelvin::LandscaperLocationSelectionGameStep>(), nullptr) << s.StepName();
  PressHouse(s, 1, 3);
  EXPECT_TRUE(second.Values()[0].IsChecked && second.Values()[0].IsTemporary);
  PressHouse(s, 2, 3);
  // The tick must leave the old street when the number moves, or one card would pay for two parks.
  EXPECT_FALSE(second.Values()[0].IsChecked);
  EXPECT_TRUE(third.Values()[0].IsChecked && third.Values()[0].IsTemporary);
  s.app->Click(s.PanelButton(2, 3, "Validate"));
  EXPECT_TRUE(third.Values()[0].IsChecked);
  EXPECT_FALSE(third.Values()[0].IsTemporary);
  EXPECT_EQ(s.House(2, 3).StreetNumber(), 5);
  EXPECT_FALSE(s.House(2, 3).IsTemporary());
  EXPECT_TRUE(s.House(2, 3).IsValidated);
  ASSERT_NE(s.Step<brelvin::TurnEndGameStep>(), nullptr) << s.StepName();
  // The turn end puts the cards away, scores, and deals the next turn.
  s.app->Advance(1.5);
  ASSERT_NE(s.Step<brelvin::CardSelectionGameStep>(), nullptr) << s.StepName();
  s.app->Advance(0.6);
  for (auto* card : s.cards) EXPECT_TRUE(card->IsDealt());
  EXPECT_EQ(StepLines(s.app->Log(), "TurnEndGameStep").size(), 1u);
  // The opening deal in StartDealt logs no move to the card step, so the single line belongs to
  // the deal after this turn.
  EXPECT_EQ(StepLines(s.app->Log(), "CardSelectionGameStep").size(), 1u);
}

TEST(Placement, ACardPressedDuringTheLandscaperStepTakesTheProvisionalParkBack) {
  GuidedScene s(Hand({5, EffectType::Landscaper}));
  s.StartDealt();
  brelvin::LandscaperModel& first = *s.controller->Landscapers[0];
  PressCard(s, 1);
  PressHouse(s, 0, 2);
  ASSERT_TRUE(first.Values()[0].IsChecked);
  // Changing cards in the middle of a step has to undo whatever that step wrote for now: the tick,
  // the number and the validation panel. The new card is a Surveyor, so the plain location step
  // takes over.
  PressCard(s, 2);
  ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr);
  EXPECT_FALSE(first.Values()[0].IsChecked);
  EXPECT_EQ(s.House(0, 2).StreetNumber(), -1);
  EXPECT_EQ(s.controller->CurrentValidation(), nullptr);
}

TEST(Placement, APoolNumberOnAPoolSpotBuildsThePoolAndOneElsewhereEndsTheTurnAtOnce) {
  for (const bool onPool : {true, false}) {
    SCOPED_TRACE(onPool);
    GuidedScene s(Hand({5, EffectType::PoolManufacturer}));
    s.StartDealt();
    const int index = onPool ? 2 : 1;  // the top street's first pool spot is its third house
    ASSERT_EQ(s.House(0, index).HasPool(), onPool);
    PressCard(s, 1);
    ASSERT_NE(s.Step<brelvin::PoolLocationSelectionGameStep>(), nullptr) << s.StepName();
    PressHouse(s, 0, index);
    // The pool already counts while its number is provisional, before any validation.
    EXPECT_EQ(s.House(0, index).IsPoolValid(), onPool);
    s.app->Click(s.PanelButton(0, index, "Validate"));
    if (onPool) {
      // The pool board's sequence runs first; a second validate is nothing.
      EXPECT_NE(s.Step<brelvin::PoolLocationSelectionGameStep>(), nullptr) << s.StepName();
      s.app->Click(s.ButtonPath("Validate"));
      s.app->Advance(0.7);
      EXPECT_EQ(s.player->Pool->Score->Score(), 3) << "one pool on the track";
    }
    // Off a pool spot no time has passed since the click, so the turn end must follow directly. On
    // one it comes after the 0.7 seconds given to the sequence.
    ASSERT_NE(s.Step<brelvin::TurnEndGameStep>(), nullptr) << s.StepName();
    EXPECT_TRUE(s.House(0, index).IsValidated);
    // The extra time would bring out a second turn end, had the repeated validate started another
    // sequence.
    s.app->Advance(2.0);
    EXPECT_EQ(StepLines(s.app->Log(), "TurnEndGameStep").size(), 1u);
  }
}

TEST(Placement, APoolTriedOnOneHouseAndMovedLeavesNoPoolBehind) {
  GuidedScene s(Hand({5, EffectType::PoolManufacturer}));
  s.StartDealt();
  PressCard(s, 1);
  PressHouse(s, 0, 2);
  ASSERT_TRUE(s.House(0, 2).IsPoolValid());
  // Moving the number has to take the pool of house 2 back, just as it takes the number back.
  PressHouse(s, 0, 4);
  EXPECT_FALSE(s.House(0, 2).IsPoolValid());
  s.app->Click(s.PanelButton(0, 4, "Cancel"));
  PressCard(s, 2);
  EXPECT_FALSE(s.House(0, 2).IsPoolValid());
  EXPECT_FALSE(s.House(0, 4).IsPoolValid());
}

TEST(TempAgency, TheRangeReachesTwoEachWayNeverBelowZeroNorAboveSeventeen) {
  struct Case {
    int number;
    int lower;
    int bigger;
  };
  // The first case meets the lower limit: 1 - 2 would be -1 and is raised to 0, while 1 + 2 gives
  // 3. For 15 the upper end is exactly 17, and 7 gives 5 to 9 with no limit in play.
  for (const Case c : {Case{1, 0, 3}, Case{15, 13, 17}, Case{7, 5, 9}}) {
    SCOPED_TRACE(c.number);
    GuidedScene s(Hand({c.number, EffectType::TempAgency}));
    s.StartDealt();
    // The range is worked out in two places, from the dealt card here and by the step once the
    // card is pressed. Both have to agree, or the card step could judge a card by other numbers
    // than the ones the player can write.
    const auto [lower, bigger] = brelvin::CardSelectionGameStep::RangeOf(*s.cards[0]);
    EXPECT_EQ(lower, c.lower);
    EXPECT_EQ(bigger, c.bigger);
    PressCard(s, 1);
    auto* step = s.Step<brelvin::TempAgencyLocationSelectionGameStep>();
    ASSERT_NE(step, nullptr) << s.StepName();
    EXPECT_EQ(step->GetLowerStreetNumber(), c.lower);
    EXPECT_EQ(step->GetBiggerStreetNumber(), c.bigger);
  }
}

TEST(TempAgency, TheNumberIsClampedBetweenItsNeighboursAndPlusAndMinusStayThere) {
  GuidedScene s(Hand({5, EffectType::TempAgency}));
  s.StartDealt();
  s.Write(2, 2, 6);
  s.Write(2, 4, 9);
  s.Write(2, 7, 12);
  PressCard(s, 1);
  auto* step = s.Step<brelvin::TempAgencyLocationSelectionGameStep>();
  ASSERT_NE(step, nullptr);
  // Between a 6 and a 9 a 5 card writes 7, and 7 is all its range allows there.
  PressHouse(s, 2, 3);
  // The card reaches 3 to 7, and the neighbours leave 7 and 8. The overlap is 7 alone, so the
  // card's own 5 is raised to it.
  EXPECT_EQ(s.House(2, 3).StreetNumber(), 7);
  EXPECT_EQ(step->CurrentMin(), 7);
  EXPECT_EQ(step->CurrentMax(), 7);
  // The panel hangs below the house that holds the number, so this path is rebuilt once the number
  // has moved to house 0.
  std::string panel = s.HousePath(2, 3) + "/TempAgencyValidation/";
  s.app->Click(panel + "Plus");
  EXPECT_EQ(s.House(2, 3).StreetNumber(), 7);
  s.app->Click(panel + "Minus");
  EXPECT_EQ(s.House(2, 3).StreetNumber(), 7);
  // Right of the 12 nothing of 3 to 7 fits; at the street's start, left of the 6, 3 to 5 do.
  PressHouse(s, 2, 8);
  EXPECT_EQ(s.House(2, 8).StreetNumber(), -1) << "right of the 12 no number of the range fits";
  // A press on a house that can take nothing is ignored, so the provisional 7 stays where it was.
  EXPECT_EQ(s.House(2, 3).StreetNumber(), 7);
  PressHouse(s, 2, 0);
  EXPECT_EQ(s.House(2, 3).StreetNumber(), -1);
  EXPECT_EQ(s.House(2, 0).StreetNumber(), 5);
  EXPECT_EQ(step->CurrentMin(), 3);
  EXPECT_EQ(step->CurrentMax(), 5);
  panel = s.HousePath(2, 0) + "/TempAgencyValidation/";
  s.app->Click(panel + "Plus");
  EXPECT_EQ(s.House(2, 0).StreetNumber(), 5);
  // Three clicks for two steps: 5 goes to 4, then to 3, and the last click meets the minimum and
  // changes nothing.
  for (int i = 0; i < 3; ++i) s.app->Click(panel + "Minus");
  EXPECT_EQ(s.House(2, 0).StreetNumber(), 3);
}

TEST(TempAgency, AWrittenZeroBoundsTheRangeAndARoundaboutCutsIt) {
  GuidedScene s(Hand({2, EffectType::TempAgency}));
  s.StartDealt();
  // A 0 is a written number and -1 an empty house. Taking the 0 for empty would let the range of
  // the 2 card, 0 to 4, start at 0 on house 2, where it has to start at 1.
  s.Write(2, 1, 0);
  s.Write(2, 8, 12);
  s.House(2, 6).SetIsRoundabout(true);
  PressCard(s, 1);
  auto* step = s.Step<brelvin::TempAgencyLocationSelectionGameStep>();
  ASSERT_NE(step, nullptr);
  PressHouse(s, 2, 2);
  EXPECT_EQ(step->CurrentMin(), 1) << "the 0 on the left is a number";
  EXPECT_EQ(s.House(2, 2).StreetNumber(), 2);
  s.app->Click(s.HousePath(2, 2) + "/TempAgencyValidation/Cancel");
  // The roundabout between the house and the 0 ends the search on that side: 0 to 4 fit.
  PressHouse(s, 2, 7);
  EXPECT_EQ(step->CurrentMin(), 0);
  // The 12 on house 8 allows anything below it, so the upper end is the card's own 2 + 2.
  EXPECT_EQ(step->CurrentMax(), 4);
  // Validated, the number hires a temp and the turn ends once.
  s.app->Click(s.HousePath(2, 7) + "/TempAgencyValidation/Validate");
  // The bar's button comes right after the panel's, while the first validation may still be
  // running; the count below shows that it adds no second turn end.
  s.app->Click(s.ButtonPath("Validate"));
  s.app->Advance(0.7);
  ASSERT_NE(s.Step<brelvin::TurnEndGameStep>(), nullptr) << s.StepName();
  EXPECT_TRUE(s.House(2, 7).IsValidated);
  s.app->Advance(2.0);
  EXPECT_EQ(StepLines(s.app->Log(), "TurnEndGameStep").size(), 1u);
}

}  // namespace

namespace {

// A card whose number fits in no house leaves no dead end: with another card of the hand that fits, the
// player is told to pick it and can; with none, the step refuses the turn as the card step would.
TEST(Placement, ANumberThatFitsNowhereAsksForAnotherCardAndWithNoneThatFitsTheTurnIsRefused) {
  {
    // The first two streets are closed to a 15 by a 15 on their first house, the third by a 14 on
    // its last house. That 14 still leaves room for the 1 on its left.
    GuidedScene s({{15, EffectType::Surveyor}, {1, EffectType::Bis}, {15, EffectType::Landscaper}});
    s.StartDealt();
    s.Write(0, 0, 15);
    s.Write(1, 0, 15);
    s.Write(2, 11, 14);
    PressCard(s, 1);
    ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
    EXPECT_EQ(s.controller->CurrentStep()->Description(), "This number fits in no house: pick another card");
    // The second half below lets the same three seconds pass and finds a refusal by then, so a
    // count of 0 here means that none was started.
    s.app->Advance(3.0);
    EXPECT_EQ(s.player->Refusal->RefusalCount(), 0) << "a card of the hand still fits";
    // The 1 goes before the last street's 14.
    PressCard(s, 2);
    ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
    EXPECT_TRUE(s.House(2, 0).IsAllowed());
    PressHouse(s, 2, 0);
    EXPECT_EQ(s.House(2, 0).StreetNumber(), 1);
    EXPECT_EQ(s.controller->CurrentStep()->Description(), "Select a house");
  }
  {
    GuidedScene s({{15, EffectType::Surveyor}, {15, EffectType::Bis}, {15, EffectType::Landscaper}});
    s.StartDealt();
    for (int street = 0; street < 3; ++street) s.Write(street, 0, 15);
    PressCard(s, 2);
    ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
    EXPECT_EQ(s.controller->CurrentStep()->Description(), "No card fits anywhere: the turn is refused");
    for (int street = 0; street < 3; ++street)
      for (std::size_t i = 1; i < s.houseViews[static_cast<std::size_t>(street)].size(); ++i)
        EXPECT_FALSE(s.House(street, static_cast<int>(i)).IsAllowed());
    // Neither a card nor the validate button moves the flow while the refusal runs.
    PressCard(s, 1);
    // Validation is called on the controller itself, so the step has to turn it away even when no
    // button stands in between.
    s.controller->ValidateAction();
    ASSERT_NE(s.Step<brelvin::LocationSelectionGameStep>(), nullptr) << s.StepName();
    s.app->Advance(3.0);
    EXPECT_EQ(s.player->Refusal->RefusalCount(), 1);
    EXPECT_EQ(StepLines(s.app->Log(), "TurnEndGameStep").size(), 1u);
    s.app->Advance(2.0);
    // The next deal finds no card either, and refuses again by itself.
    EXPECT_EQ(s.player->Refusal->RefusalCount(), 2);
  }
}

}  // namespace
