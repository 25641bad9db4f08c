/*
 * Tests what one house does when its number or a mark is written, and how far that reaches into
 * its neighbours. Fence i lies between houses i and i + 1, so a house works on fences i - 1 and i.
 * Some tests read the state directly; others count raised names, to tell a real change from a
 * repeated write. The last two contrast a new game, which resets the whole sheet, with the reset
 * of a single house, which leaves its fences as they are.
 */
#include "tests/game/sheet/SheetFixture.h"

#include <gmock/gmock.h>

namespace {

using sheet_test::Names;

class LocationModelTest : public sheet_test::SheetTest {};

TEST_F(LocationModelTest, RewritingTheSameNumberOnlyRejudgesFencesAndGarlands) {
  Write(0, {-1, 5, 5});
  auto& house = House(0, 2);
  Names own(house), previous(House(0, 1));
  const auto fillBefore = Street(0).FilledLocations();
  // A stale judgement that the rewrite must correct: the two 5s are a bis pair.
  Fence(0, 1).SetIsAllowed(true);
  house.SetStreetNumber(5);
  EXPECT_EQ(own.Count("StreetNumber"), 0);
  EXPECT_EQ(own.Count("HasGarland"), 1);
  // A garland joins a house to the next one on its right, so a write to house 2 also concerns the
  // garland of house 1.
  EXPECT_EQ(previous.Count("HasGarland"), 1);
  EXPECT_FALSE(Fence(0, 1).IsAllowed());
  // Writing the same number must not enter the house in the fill order a second time.
  EXPECT_EQ(Street(0).FilledLocations(), fillBefore);
}

TEST_F(LocationModelTest, GarlandsJoinANumberToTheSameOrTheNext) {
  struct Case {
    int left, right;
    bool garland;
  };
  // The right number must equal the left or be one higher. The pair -1 and 0 would pass that sum,
  // since -1 + 1 = 0, but an empty house has no garland.
  for (const Case c : {Case{5, 6, true}, Case{5, 5, true}, Case{5, 7, false}, Case{5, -1, false},
                       Case{-1, 0, false}, Case{6, 5, false}}) {
    Write(1, {c.left, c.right});
    EXPECT_EQ(House(1, 0).HasGarland(), c.garland) << c.left << " " << c.right;
  }
  Write(2, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4});
  EXPECT_FALSE(House(2, 11).HasGarland());  // the last house has no next house
}

TEST_F(LocationModelTest, HousesKeepTheirEggsOnlyUnderSomeNumbers) {
  auto& house = House(0, 0);
  house.SetTotalEggCount(3);
  struct Case {
    int number, eggs;
  };
  // With three eggs, 0, 8 and 10 keep all three, 6, 9 and 16 keep one, and the other values tried
  // keep none.
  for (const Case c : {Case{0, 3}, Case{8, 3}, Case{10, 3}, Case{6, 1}, Case{9, 1}, Case{16, 1}, Case{7, 0},
                       Case{-1, 0}, Case{17, 0}}) {
    house.SetStreetNumber(c.number);
    EXPECT_EQ(house.CollectedEggCount(), c.eggs) << c.number;
  }
  // A 9 keeps one egg at most, so a house without eggs still collects 0.
  house.SetTotalEggCount(0);
  house.SetStreetNumber(9);
  EXPECT_EQ(house.CollectedEggCount(), 0);
}

TEST_F(LocationModelTest, AnInfestedHouseIsEmptiedAndFencedOffFromHealthyNeighbours) {
  Write(1, {1, 2, 3, 4});
  // The order matters: house 2 is still healthy here, so house 3 closes fence 2 between them.
  House(1, 3).SetIsInfested(true);  // an infested neighbour on the right
  House(1, 2).SetIsInfested(true);
  EXPECT_FALSE(House(1, 2).HasStreetNumber());
  // Infesting removes the number and with it the place in the fill order; -1 means no place.
  EXPECT_EQ(House(1, 2).FillOrder(), -1);
  EXPECT_TRUE(Fence(1, 1).IsInfested());  // towards the healthy house 1
  EXPECT_TRUE(Fence(1, 2).IsInfested());  // set by house 3 before house 2 was infested; house 2 leaves it
  EXPECT_TRUE(Fence(1, 1).IsAllowed());
  House(1, 3).SetIsInfested(false);
  EXPECT_TRUE(Fence(1, 2).IsInfested());  // house 3 does not open the fence towards infested house 2
  EXPECT_FALSE(House(1, 3).IsInfested());
}

TEST_F(LocationModelTest, ARoundaboutClosesBothSidesExceptTowardsAnotherRoundabout) {
  House(0, 4).SetIsRoundabout(true);
  EXPECT_TRUE(Fence(0, 3).IsRoundabout());
  EXPECT_TRUE(Fence(0, 4).IsRoundabout());
  EXPECT_EQ(Locations().RoundaboutCount(), 1);
  House(0, 5).SetIsRoundabout(true);
  EXPECT_TRUE(Fence(0, 5).IsRoundabout());
  EXPECT_EQ(Locations().RoundaboutCount(), 2);
  // Fence 4 is shared by both roundabouts, so removing the one at 5 may open fence 5 but not fence
  // 4.
  House(0, 5).SetIsRoundabout(false);
  EXPECT_TRUE(Fence(0, 4).IsRoundabout());  // still closed by the roundabout at 4
  EXPECT_FALSE(Fence(0, 5).IsRoundabout());
  EXPECT_EQ(Locations().RoundaboutCount(), 1);
}

TEST_F(LocationModelTest, WithTwoRoundaboutsOnlyThoseTwoHousesMayTakeOrLoseOne) {
  House(0, 1).SetIsRoundabout(true);
  House(2, 8).SetIsRoundabout(true);
  EXPECT_FALSE(Locations().CanAddRoundabout());
  // Two roundabouts are the limit, so other houses are refused on all three streets. The two that
  // hold one stay selectable, so that it can be taken back.
  for (int r = 0; r < 3; ++r)
    for (const brelvin::LocationModel* house : Street(r).Locations)
      EXPECT_EQ(house->CanSelectRoundabout(), house == &House(0, 1) || house == &House(2, 8));
}

TEST_F(LocationModelTest, TrickOrTreatIsTheSelectorIndex) {
  auto& house = House(2, 0);
  Names names(house);
  house.SetSelectedIndex(0);
  EXPECT_TRUE(house.IsTrick());
  house.SetSelectedIndex(0);  // already trick: still announced
  EXPECT_EQ(names.Count("SelectedIndex"), 2);
  EXPECT_EQ(names.Count("IsTrick"), 1);
  // An index above 0 counts as treat and reads back as 1.
  house.SetSelectedIndex(5);
  EXPECT_TRUE(house.IsTreat());
  EXPECT_EQ(house.SelectedIndex(), 1);
}

TEST_F(LocationModelTest, FenceChangesReachTheHouse) {
  Names names(House(0, 0));
  Fence(0, 0).SetIsSet(true);
  // The house passes a fence change on under a name of its own; how often is left open, so at
  // least one is enough.
  EXPECT_GE(names.Count("OnFencePropChanged"), 1);
}

TEST_F(LocationModelTest, ANewGameEmptiesTheHouseAndOpensItAgain) {
  auto& house = House(1, 2);
  house.SetStreetNumber(7);
  house.SetIsBis(true);
  house.SetIsPoolValid(true);
  house.SetIsTemporary(true);
  house.SetIsTrick(true);
  house.SetIsAllowed(false);
  house.IsValidated = true;
  house.SetIceCreamScoopCount(2);
  player->ResetAllData();
  EXPECT_FALSE(house.HasStreetNumber());
  EXPECT_FALSE(house.IsBis() || house.IsPoolValid() || house.IsTemporary() || house.IsTrick());
  EXPECT_TRUE(house.IsAllowed());
  EXPECT_FALSE(house.IsValidated);
  EXPECT_EQ(house.IceCreamScoopCount(), 2);  // printed
  // Pools belong to the printed layout, so the expected value is read from there and not written
  // as a constant.
  EXPECT_TRUE(house.HasPool() == sheet_test::Layout().Streets[1].Houses[2].HasPool);
}

TEST_F(LocationModelTest, AResetClearsTheRoundaboutMarkSilently) {
  House(0, 3).SetIsRoundabout(true);
  Names names(House(0, 3));
  // Resets this house alone: the mark goes without a name of its own, and the single name "Reset"
  // comes last.
  House(0, 3).Reset();
  EXPECT_FALSE(House(0, 3).IsRoundabout());
  EXPECT_EQ(names.Count("IsRoundabout"), 0);
  EXPECT_TRUE(Fence(0, 3).IsRoundabout());  // the fences reset themselves
  EXPECT_EQ(names.items.back(), "Reset");
  player->ResetAllData();
  EXPECT_FALSE(Fence(0, 3).IsRoundabout());
  EXPECT_EQ(Locations().RoundaboutCount(), 0);
}

}  // namespace
