/*
 * Tests a street as a whole: which runs of houses form estates, the delayed pass after house
 * changes, the bunker sum and the ice cream truck. A change arms the pass, which runs 0.2 s after
 * the last one and refreshes the selectable estate parts and the bunker capacity, so tests call
 * Settle or Advance before they read those. Estates asked for directly and the truck's marks are
 * current right after a write. The truck follows the fill order, so in its tests the order of the
 * writes matters.
 */
#include "game/sheet/HousingEstateModel.h"
#include "tests/game/sheet/SheetFixture.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using sheet_test::Advance;
using sheet_test::Names;

class StreetTest : public sheet_test::SheetTest {
 protected:
  // Estate sizes of a street, in street order within each size.
  std::vector<std::vector<int>> EstatePositions(int row, bool countUsed = true) {
    std::vector<std::vector<int>> out;
    // The estates come grouped by size; flattening them drops the size, which the length of each
    // position list still shows.
    for (const auto& [size, list] : Street(row).GetHousingEstates(countUsed))
      for (const auto& estate : list) {
        std::vector<int> positions;
        for (const auto* house : estate.Locations) positions.push_back(house->Index());
        out.push_back(positions);
      }
    return out;
  }
};

TEST_F(StreetTest, EstatesAreNumberedRunsBetweenBoundaries) {
  // Houses 0 and 1 are open towards empty house 2. Houses 4 to 9 reach the street's end but are
  // open towards empty house 3.
  Write(0, {3, 5, -1, -1, 8, 9, 10, 11, 12, 13});
  EXPECT_TRUE(EstatePositions(0).empty());  // the empty houses break every run, the street end is far
  // The street's start closes the left side, so one fence is enough to make houses 0 and 1 an
  // estate.
  Fence(0, 1).SetIsSet(true);
  EXPECT_THAT(EstatePositions(0), testing::ElementsAre(testing::ElementsAre(0, 1)));
  // A run from a boundary to the street's end is an estate; one broken by an empty house is not.
  Fence(0, 5).SetIsSet(true);
  // The order between sizes is not checked. Houses 4 and 5 now end at a fence too, but empty
  // houses 2 and 3 lie before them.
  EXPECT_THAT(EstatePositions(0),
              testing::UnorderedElementsAre(testing::ElementsAre(0, 1), testing::ElementsAre(6, 7, 8, 9)));
  // Roundabout and infested fences are boundaries too.
  House(0, 3).SetIsRoundabout(true);  // closes fences 2 and 3
  // House 2 now has a number between fence 1 and the roundabout's fence 2, which makes an estate
  // of one house.
  House(0, 2).SetStreetNumber(4);
  EXPECT_THAT(EstatePositions(0), testing::Contains(testing::ElementsAre(2)));
}

TEST_F(StreetTest, EstatesSpentOnAPlanAreLeftOutUnlessCounted) {
  Write(1, {1, 2, 3});
  Fence(1, 2).SetIsSet(true);
  auto estates = Street(1).GetHousingEstates(3, false);
  ASSERT_EQ(estates.size(), 1u);
  // The estate came from a query, yet the mark reaches its houses, so later queries see it as
  // spent.
  estates[0].SetUsed();
  EXPECT_TRUE(House(1, 1).UsedInHousingEstate());
  EXPECT_TRUE(Street(1).GetHousingEstates(3, false).empty());
  EXPECT_EQ(Street(1).GetHousingEstates(3, true).size(), 1u);
  // A size with no estate gives an empty list, not an error.
  EXPECT_TRUE(Street(1).GetHousingEstates(7, true).empty());
}

TEST_F(StreetTest, TheHouseChangePassRunsOnceAFifthOfASecondAfterTheLastChangeOfABurst) {
  Names names(Street(2));
  // Eleven gaps of 0.1 s make the burst last 1.1 s, but each change restarts the 0.2 s wait, so
  // the pass does not run in between.
  for (int i = 0; i < 12; ++i) {
    if (i > 0) Advance(0.1);  // changes 0.1 s apart keep the burst going
    House(2, i).SetStreetNumber(i + 1);
  }
  EXPECT_EQ(names.Count("OnLocationsPropertyChanged"), 0);
  EXPECT_FALSE(Part(2, 0).CanSelect());
  Advance(0.15);
  EXPECT_EQ(names.Count("OnLocationsPropertyChanged"), 0);
  // 0.15 + 0.1 = 0.25 s since the last change, past the 0.2 s.
  Advance(0.1);
  EXPECT_EQ(names.Count("OnLocationsPropertyChanged"), 1);
  EXPECT_TRUE(Part(2, 0).CanSelect());  // the whole street is one estate
  Advance(1.0);
  EXPECT_EQ(names.Count("OnLocationsPropertyChanged"), 1);
}

// One change of any kind that reaches a street's houses runs its pass once, 0.2 s later, and the pass does
// not arm itself again: what it writes (estate parts, the bunker capacity, its own bulk name) is not a house
// change. The bunker capacity and the sheet's total follow at the same moment.
TEST_F(StreetTest, OneChangeRunsThePassOnceAFifthOfASecondLaterAndNothingAfter) {
  struct Case {
    const char* what;
    // Held as a function, so that the change happens after the recorders are attached.
    std::function<void()> change;
  };
  // The cases run in order on one sheet and build on each other. The numbers at 3 and 4, fence 2
  // from below and the drawn fence 4 form the estate that is claimed next, and opening fence 4
  // then drops that claim.
  const std::vector<Case> cases{
      {"a number", [this] { House(0, 3).SetStreetNumber(9); }},
      {"a number that closes an estate", [this] { House(0, 4).SetStreetNumber(10); }},
      {"a drawn fence", [this] { Fence(0, 4).SetIsSet(true); }},
      {"a claimed estate", [this] { Part(0, 3).SetIsSet(true); }},
      {"an opened fence that drops the claim", [this] { Fence(0, 4).SetIsSet(false); }},
      {"a roundabout", [this] { House(0, 6).SetIsRoundabout(true); }},
      {"an infested house", [this] { House(0, 8).SetIsInfested(true); }},
      {"the truck turned round", [this] { Street(0).Truck->SetIsTruckReverse(true); }},
      {"a new game", [this] { player->ResetAllData(); }},
  };
  Fence(0, 2).SetIsSet(true);
  Settle();
  for (const Case& c : cases) {
    Names street(Street(0));
    Names sheet(Locations());
    c.change();
    // 0.19 s is just before the pass is due, and the 0.02 s that follow bring it to 0.21 s, just
    // after.
    Advance(0.19);
    EXPECT_EQ(street.Count("OnLocationsPropertyChanged"), 0) << c.what;
    Advance(0.02);
    EXPECT_EQ(street.Count("OnLocationsPropertyChanged"), 1) << c.what;
    // Not every change alters the capacity, so the count is taken as found. The sheet's total must
    // be raised as often, and neither the pass nor the capacity may follow again in the next 3 s.
    const int bunker = street.Count("BunkerCapacityCount");
    EXPECT_EQ(sheet.Count("TotalBunkerCapacityCount"), bunker) << c.what;
    Advance(3.0);
    EXPECT_EQ(street.Count("OnLocationsPropertyChanged"), 1) << c.what;
    EXPECT_EQ(street.Count("BunkerCapacityCount"), bunker) << c.what;
  }
}

// A change on one street arms that street's pass only.
TEST_F(StreetTest, AChangeOnOneStreetLeavesTheOtherStreetsAlone) {
  // Watches the streets above and below the changed one, row 1.
  Names top(Street(0));
  Names bottom(Street(2));
  House(1, 4).SetStreetNumber(7);
  Advance(1.0);
  EXPECT_EQ(top.Count("OnLocationsPropertyChanged"), 0);
  EXPECT_EQ(bottom.Count("OnLocationsPropertyChanged"), 0);
}

TEST_F(StreetTest, EstatePartsBecomeSelectableOnlyInCompleteEstates) {
  Write(1, {2, 4, -1, 6});
  Fence(1, 1).SetIsSet(true);
  Settle();
  EXPECT_TRUE(Part(1, 0).CanSelect());
  EXPECT_TRUE(Part(1, 1).CanSelect());
  // House 3 has a number, but empty house 2 lies between it and the fence, so its part stays
  // closed.
  EXPECT_FALSE(Part(1, 3).CanSelect());
  Fence(1, 1).SetIsSet(false);
  // Whether a part can be selected is judged in the pass, so opening the fence shows only after
  // another wait.
  Settle();
  EXPECT_FALSE(Part(1, 0).CanSelect());
}

TEST_F(StreetTest, BunkerCapacityAddsTheNumbersOfNumberedBunkers) {
  auto& street = Street(1);
  // Clears the bunkers of the printed layout, so that those set here are the only ones on this
  // street.
  for (auto* house : street.Locations) house->SetHasBunker(false);
  House(1, 0).SetHasBunker(true);
  House(1, 3).SetHasBunker(true);
  House(1, 6).SetHasBunker(true);  // stays empty
  House(1, 0).SetStreetNumber(4);
  House(1, 3).SetStreetNumber(11);
  House(1, 5).SetStreetNumber(13);  // not a bunker
  Settle();
  // 4 + 11 = 15: the empty bunker at 6 adds nothing, and the 13 stands on a house without one.
  EXPECT_EQ(street.BunkerCapacityCount(), 15);
  // The other streets keep their printed bunkers, so their share is read from the models instead
  // of assumed to be 0.
  EXPECT_EQ(Locations().TotalBunkerCapacityCount(),
            15 + Street(0).BunkerCapacityCount() + Street(2).BunkerCapacityCount());
  House(2, 2).SetHasBunker(true);
  House(2, 2).SetStreetNumber(7);
  Settle();
  EXPECT_EQ(Locations().TotalBunkerCapacityCount(),
            Street(0).BunkerCapacityCount() + 15 + Street(2).BunkerCapacityCount());
  EXPECT_GE(Street(2).BunkerCapacityCount(), 7);
}

// House positions from the left, kept apart by what the truck did there.
struct IceCream {
  std::vector<int> collected, missed;
};

class TruckTest : public StreetTest {
 protected:
  IceCream Marks(int row) {
    IceCream out;
    for (const auto* house : Street(row).Locations) {
      if (house->IceCreamCollected()) out.collected.push_back(house->Index());
      if (house->IceCreamMissed()) out.missed.push_back(house->Index());
    }
    return out;
  }
};

TEST_F(TruckTest, DrivesForwardInFillOrderAndMissesWhatItPassed) {
  // The truck drives from the left end to house 5 and misses the five houses it passes.
  House(0, 5).SetStreetNumber(9);
  EXPECT_THAT(Marks(0).missed, testing::ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(Marks(0).collected, testing::ElementsAre(5));
  // House 2 is already behind the truck, so its number collects nothing and the truck stays at 5.
  House(0, 2).SetStreetNumber(4);
  EXPECT_THAT(Marks(0).missed, testing::ElementsAre(0, 1, 2, 3, 4));
  EXPECT_THAT(Marks(0).collected, testing::ElementsAre(5));
  EXPECT_EQ(Street(0).Truck->TruckPosition(), 5);
  // Fill orders count from 0: house 5 was first with 0.
  EXPECT_EQ(House(0, 2).FillOrder(), 1);
}

TEST_F(TruckTest, ReversingReRunsTheSameFillOrderFromTheRightEnd) {
  House(0, 3).SetStreetNumber(2);
  House(0, 7).SetStreetNumber(12);
  EXPECT_EQ(Street(0).Truck->TruckPosition(), 7);
  // Index 1 means reverse. House 3 was filled first, so the truck passes 9 down to 4 on its way
  // there. House 7 then lies behind it and stays missed, although it has a number.
  Street(0).Truck->SetSelectedIndex(1);
  EXPECT_EQ(Street(0).Truck->TruckPosition(), 3);
  EXPECT_THAT(Marks(0).collected, testing::ElementsAre(3));
  EXPECT_THAT(Marks(0).missed, testing::ElementsAre(4, 5, 6, 7, 8, 9));
}

TEST_F(TruckTest, ADirectionWrittenAgainIsAnnouncedButDoesNotReRunThePass) {
  auto& truck = *Street(1).Truck;
  House(1, 4).SetStreetNumber(6);
  // The truck has already passed house 1, so a new run would remove this mark; finding it
  // afterwards shows that there was none.
  House(1, 1).SetIceCreamCollected(true);  // a mark the pass would clear
  Names names(truck);
  truck.SetIsTruckReverse(false);
  EXPECT_THAT(names.items, testing::ElementsAre("SelectedIndex"));
  EXPECT_TRUE(House(1, 1).IceCreamCollected());
  // Unlike the selectors of fences and houses, where a larger index counts as 1, this one takes 2
  // as forward.
  truck.SetSelectedIndex(2);  // only 1 means reverse
  EXPECT_FALSE(truck.IsTruckReverse());
}

TEST_F(TruckTest, EmptyingTheStreetParksTheTruck) {
  House(2, 6).SetStreetNumber(8);
  House(2, 6).SetStreetNumber(-1);
  // -1 means the truck has not set out; with no house filled, the missed marks are gone too.
  EXPECT_EQ(Street(2).Truck->TruckPosition(), -1);
  EXPECT_TRUE(Marks(2).missed.empty());
  // Fills the house again, so that the new game has a truck to park and a fill order to clear.
  House(2, 6).SetStreetNumber(8);
  player->ResetAllData();
  EXPECT_EQ(Street(2).Truck->TruckPosition(), -1);
  EXPECT_TRUE(Street(2).FilledLocations().empty());
}

}  // namespace
