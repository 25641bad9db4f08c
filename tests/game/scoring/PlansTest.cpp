#include "core/layout/RandomUtil.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansModel.h"
#include "game/sheet/LocationModel.h"
#include "tests/game/scoring/ScoringFixture.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

using brelvin::PlanCardModel;
using brelvin::PlanCardValue;
using brelvin::PlanScoreStatus;
using brelvin::PlansModel;

class Plans : public scoring_test::ScoringTest {
 protected:
  PlansModel& Model() const { return *player->Plans; }
  PlanCardModel& Card(int i) const { return *Model().Cards[static_cast<std::size_t>(i)]; }
  void Deal(int i, int maxPoints, int minPoints, std::vector<int> sizes) const {
    Card(i).Apply(PlanCardValue(maxPoints, minPoints, std::move(sizes)));
  }
  // Estates of sizes 3, 3 and 4 on the top street, 6 and 5 on the middle one; the bottom street is empty.
  void ThreeThreeFourAndSixFive() const {
    Fill(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 5});
    Fill(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {5});
  }
};

TEST_F(Plans, APlanTakesTheFirstEstatesFoundAndLeavesTheOthersFree) {
  ThreeThreeFourAndSixFive();
  Deal(0, 8, 4, {3, 6});
  Deal(1, 99, 99, {1});  // never completed: no single-house estate
  Deal(2, 99, 99, {2});
  Model().ComputeScore();

  EXPECT_EQ(Card(0).ScoreStatus(), PlanScoreStatus::Max);
  EXPECT_EQ(Card(0).Score->Score(), 8);
  EXPECT_TRUE(Card(0).IsApproved());
  EXPECT_EQ(Model().Score->Score(), 8);
  // The upper street's leftmost 3-estate and the middle street's 6-estate are spent, nothing else.
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(House(0, i).UsedInHousingEstate(), i < 3) << "top street, house " << i;
  for (int i = 0; i < 11; ++i)
    EXPECT_EQ(House(1, i).UsedInHousingEstate(), i < 6) << "middle street, house " << i;
}

TEST_F(Plans, AnUnmetPlanMarksNothingAndScoresNothing) {
  // Five single-house estates on the top street: houses 0, 2, 4, 6, 8 fenced on both sides.
  Fill(0, {1, -1, 3, -1, 5, -1, 7, -1, 9, -1}, {0, 1, 2, 3, 4, 5, 6, 7, 8});
  Deal(0, 8, 4, {1, 1, 1, 1, 1, 1});
  Deal(1, 99, 99, {6});
  Deal(2, 99, 99, {6});
  Model().ComputeScore();
  EXPECT_EQ(Card(0).ScoreStatus(), PlanScoreStatus::None);
  EXPECT_EQ(Card(0).Score->Score(), 0);
  EXPECT_FALSE(Card(0).IsApproved());
  for (int i = 0; i < 10; ++i) EXPECT_FALSE(House(0, i).UsedInHousingEstate());

  // The sixth single estate completes it.
  House(0, 9).SetStreetNumber(10);
  Model().ComputeScore();
  EXPECT_EQ(Card(0).ScoreStatus(), PlanScoreStatus::Max);
  EXPECT_EQ(Model().Score->Score(), 8);
}

TEST_F(Plans, EarlierCardsPickFirstAndCompletedPlansStayCompleted) {
  Fill(0, {1, 2, 3, -1, -1, -1, -1, -1, -1, -1}, {2});
  Deal(0, 8, 4, {3});
  Deal(1, 7, 3, {3});
  Deal(2, 99, 99, {6});
  Model().ComputeScore();
  EXPECT_EQ(Card(0).ScoreStatus(), PlanScoreStatus::Max);
  EXPECT_EQ(Card(1).ScoreStatus(), PlanScoreStatus::None);
  EXPECT_EQ(Model().Score->Score(), 8);

  // Breaking the estate later changes nothing for the completed plan.
  House(0, 1).SetStreetNumber(-1);
  Model().ComputeScore();
  EXPECT_EQ(Card(0).ScoreStatus(), PlanScoreStatus::Max);
  EXPECT_EQ(Card(0).Score->Score(), 8);
  EXPECT_FALSE(Model().AllDone());
}

TEST_F(Plans, ApprovalDecidesBetweenMaxAndMinPoints) {
  ThreeThreeFourAndSixFive();
  Deal(0, 8, 4, {3});
  Deal(1, 6, 3, {4});
  Deal(2, 11, 6, {5});
  Card(1).SetIsApproved(true);  // approved beforehand (another player completed it first)
  Model().ComputeScore();
  EXPECT_EQ(Card(0).ScoreStatus(), PlanScoreStatus::Max);
  EXPECT_EQ(Card(1).ScoreStatus(), PlanScoreStatus::Min);
  EXPECT_EQ(Card(2).ScoreStatus(), PlanScoreStatus::Max);
  EXPECT_EQ(Model().Score->Score(), 8 + 3 + 11);
  EXPECT_TRUE(Model().AllDone());
}

TEST_F(Plans, ShuffleDealsThreeDifferentDeckEntriesAndAnnouncesThem) {
  brelvin::RandomUtil::Seed(1234);
  std::vector<scoring_test::Names> names;
  names.reserve(3);
  for (int i = 0; i < 3; ++i) names.emplace_back(Card(i));
  Model().ShuffleCards();

  const auto deck = PlanCardValue::BuiltInDeck();
  std::set<int> dealt;
  for (int i = 0; i < 3; ++i) {
    int match = -1;
    for (std::size_t d = 0; d < deck.size(); ++d)
      if (deck[d].MaxPoints() == Card(i).MaxPoints() && deck[d].MinPoints() == Card(i).MinPoints() &&
          deck[d].Sizes() == Card(i).PlanSizes().ToVector())
        match = static_cast<int>(d);
    ASSERT_GE(match, 0) << "card " << i << " holds no deck entry";
    dealt.insert(match);
    EXPECT_EQ(names[static_cast<std::size_t>(i)].Count("OnPlanChanged"), 1);
  }
  EXPECT_EQ(dealt.size(), 3u);
}

TEST_F(Plans, ANewGameDealsNewPlansAndClearsTheirStatusButKeepsNoScore) {
  ThreeThreeFourAndSixFive();
  Deal(0, 8, 4, {3});
  Model().ComputeScore();
  ASSERT_EQ(Card(0).ScoreStatus(), PlanScoreStatus::Max);

  // The deck holds no plan of a single 3-estate, so a dealt card cannot look like the one laid out here.
  player->ResetAllData();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Card(i).ScoreStatus(), PlanScoreStatus::None);
    EXPECT_FALSE(Card(i).IsApproved());
    EXPECT_EQ(Card(i).Score->Score(), 0);
    EXPECT_FALSE(Card(i).PlanSizes().Empty());
  }
  EXPECT_NE(Card(0).PlanSizes().ToVector(), std::vector<int>{3});
}

TEST_F(Plans, ResettingACardKeepsItsValues) {
  Deal(0, 8, 4, {3, 6});
  Card(0).SetIsApproved(true);
  Card(0).ResetData();
  EXPECT_FALSE(Card(0).IsApproved());
  EXPECT_EQ(Card(0).MaxPoints(), 8);
  EXPECT_EQ(Card(0).PlanSizes().ToVector(), (std::vector<int>{3, 6}));
}

TEST_F(Plans, DealingMoreCardsThanTheDeckHoldsFails) {
  std::vector<PlanCardValue> deck = PlanCardValue::BuiltInDeck();
  for (std::size_t i = 0; i < 7; ++i) Card(0).ApplyRandomAndRemove(deck);
  EXPECT_THROW(Card(0).ApplyRandomAndRemove(deck), std::out_of_range);
}

TEST_F(Plans, StreetChangesReachThePlansOnceAfterTheQuietPeriod) {
  scoring_test::Names names(Model());
  // Two houses in one burst; the street's own pass follows 0.2 s later, still within the plans' 0.5 s.
  House(0, 0).SetStreetNumber(3);
  House(0, 1).SetStreetNumber(4);
  Advance(0.45);
  EXPECT_EQ(names.Count("OnRowChanged"), 0);
  Advance(2.0);
  EXPECT_EQ(names.Count("OnRowChanged"), 1);
}

}  // namespace
