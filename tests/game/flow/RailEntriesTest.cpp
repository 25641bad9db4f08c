#include "game/flow/HouseNumber.h"
#include "game/flow/HouseSelectionHandler.h"
#include "tests/game/sheet/SheetFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <unordered_set>
#include <vector>

namespace {

using brelvin::HouseNumber;
using brelvin::HouseSelectionHandler;

TEST(HouseNumberTest, OrdersByNumberThenPlainBisPenaltyFree) {
  const HouseNumber plain(5, false, false), bis(5, true, false), free(5, true, true), six(6, false, false);
  EXPECT_LT(plain, bis);
  EXPECT_LT(bis, free);
  EXPECT_LT(free, six);
  EXPECT_EQ(plain.CompareTo(bis), -1);
  EXPECT_EQ(six.CompareTo(free), 1);
  EXPECT_EQ(bis.CompareTo(HouseNumber(5, true, false)), 0);
  EXPECT_NE(bis, free);
  EXPECT_EQ(free.ToString(), "5") << "the marks are drawn by the entry, not written in the text";
  const std::unordered_set<HouseNumber> set{plain, bis, free, HouseNumber(5, true, true)};
  EXPECT_EQ(set.size(), 3u);
}

// The rail of one house of the top street (ten houses). The street is written as the player reads it:
// numbers, "." for an empty house, "b" after a bis copy, "p" after a penalty-free bis, "R" for a roundabout,
// "|" after a house whose right fence is drawn; the house the rail opens on is the one in brackets.
struct EntriesCase {
  const char* name;
  const char* street;
  int bonus;
  const char* entries;  // as the strip reads them
  int start;            // -1: no entry
};

void PrintTo(const EntriesCase& c, std::ostream* os) {
  *os << c.name << " [" << c.street << "]";
}

class RailEntriesTest : public sheet_test::SheetTest, public ::testing::WithParamInterface<EntriesCase> {
 protected:
  int Write(const std::string& text) { return WriteStreet(0, text); }
  static std::string Read(const std::vector<HouseNumber>& items) {
    std::string out;
    for (const HouseNumber& h : items) {
      if (!out.empty()) out += ' ';
      out += h.ToString() + (h.IsPenaltyFree ? "p" : (h.IsBis ? "b" : ""));
    }
    return out;
  }
};

TEST_P(RailEntriesTest, OffersWhatFitsAndOpensWhereTheHouseSuggests) {
  const EntriesCase& c = GetParam();
  const int target = Write(c.street);
  ASSERT_GE(target, 0);
  const auto entries = HouseSelectionHandler::ComputeEntries(House(0, target), c.bonus);
  EXPECT_EQ(Read(entries.Items), c.entries);
  EXPECT_EQ(entries.StartIndex, c.start);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RailEntriesTest,
    ::testing::Values(
        // An empty street: the whole range, opened on the house's share of it, never on 0 nor above 15.
        EntriesCase{"wholeRangeInTheMiddle", ". . . . [.] . . . . .", 0,
                    "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 7},
        EntriesCase{"wholeRangeAtTheLeftEndNotOnZero", "[.] . . . . . . . . .", 0,
                    "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 1},
        EntriesCase{"wholeRangeAtTheRightEndNotAboveFifteen", ". . . . . . . . . [.]", 0,
                    "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 15},
        // A numbered neighbour right next to the house, no fence between: its number as bis comes first.
        EntriesCase{"bisFirst", "3 [.] . . . . . . . .", 0, "3b 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 1},
        EntriesCase{"bisFirstWithABonus", "3 [.] . . . . . . . .", 1,
                    "3b 3p 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 1},
        EntriesCase{"aDrawnFenceTakesTheBisAway", "3| [.] . . . . . . . .", 1,
                    "4 5 6 7 8 9 10 11 12 13 14 15 16 17", 1},
        EntriesCase{"bisOnTheRight", "3 . [.] 8 . . . . . .", 0, "4 5 6 7 8b", 3},
        EntriesCase{"oneBonusGoesToTheLeftFirst", "3 [.] 8 . . . . . . .", 1, "3b 3p 4 5 6 7 8b", 3},
        EntriesCase{"twoBonusesBothSides", "3 [.] 8 . . . . . . .", 2, "3b 3p 4 5 6 7 8b 8p", 4},
        // A roundabout cuts the street: the 12 beyond it does not limit the rail.
        EntriesCase{"roundaboutCutsTheStreet", ". . 12 R [.] . 4 . . .", 0, "0 1 2 3", 2},
        EntriesCase{"roundaboutOnTheRight", ". 2 [.] R 1 . . . . .", 0,
                    "2b 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 1},
        // The number the house holds is always offered, in its place, and the strip opens on it.
        EntriesCase{"presentNumberThatNoLongerFits", "9 . [9] . 13 . . . . .", 0, "9 10 11 12", 0},
        EntriesCase{"presentNumberAboveEveryEntryGoesLast", "2 . [14] . 6 . . . . .", 0, "3 4 5 14", 3},
        // Only a guess is nudged: the strip never moves off the house's own number.
        EntriesCase{"presentZeroThatNoLongerFits", "0 . [0] . 5 . . . . .", 0, "0 1 2 3 4", 0},
        EntriesCase{"presentSeventeenStaysOnIt", "[17] 16 . . . . . . . .", 0,
                    "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16b 17", 17},
        EntriesCase{"presentNumberOnZeroStaysThere", "[0] . . . . . . . . .", 0,
                    "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 0},
        EntriesCase{"presentSixteenStaysThere", ". . . . . . . . . [16]", 0,
                    "0 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 17", 16},
        EntriesCase{"presentPenaltyFreeBisIsFoundAsItIs", "5 [5p] . . . . . . . .", 1,
                    "5b 5p 6 7 8 9 10 11 12 13 14 15 16 17", 1},
        EntriesCase{"presentPenaltyFreeBisWithoutItsBonusIsStillShown", "5 [5p] . . . . . . . .", 0,
                    "5b 5p 6 7 8 9 10 11 12 13 14 15 16 17", 1},
        // Nothing fits and nothing is written: an empty strip opens on no entry.
        EntriesCase{"noRoom", "5| [.|] 6 . . . . . . .", 0, "", -1},
        // A neighbour out of order (a sheet written freely) still gives a rail that opens.
        EntriesCase{"neighboursOutOfOrder", "12 [.] 4 . . . . . . .", 0, "12b 4b", 1},
        EntriesCase{"afterASixteenAtTheEnd", ". . . . . . . . 16 [.]", 0, "16b 17", 0}),
    [](const ::testing::TestParamInfo<EntriesCase>& info) { return std::string(info.param.name); });

// Where the free sheet lets the player open a house, the rail of that house offers a number of its own (not
// only a copy of a neighbour's), and the other way round: the search and the rail judge a street alike.
class SearchAndRailAgreeTest : public RailEntriesTest {};

TEST_P(SearchAndRailAgreeTest, AHouseIsOfferedExactlyWhenItsRailHasANumberOfItsOwn) {
  Write(GetParam().street);
  std::vector<const brelvin::LocationModel*> allowed;
  for (const brelvin::LocationModel* house :
       Locations().GetAllowedLocations(0, brelvin::LocationModel::HighestStreetNumber))
    if (house->RowNumber() == 0) allowed.push_back(house);
  for (const brelvin::LocationModel* house : Street(0).Locations) {
    if (house->HasStreetNumber() || house->IsRoundabout() || house->IsInfested()) {
      EXPECT_EQ(std::count(allowed.begin(), allowed.end(), house), 0) << "house " << house->Index();
      continue;
    }
    const auto entries = HouseSelectionHandler::ComputeEntries(*house, 0);
    const bool ownNumber = std::any_of(entries.Items.begin(), entries.Items.end(),
                                       [](const HouseNumber& h) { return !h.IsBis; });
    EXPECT_EQ(std::count(allowed.begin(), allowed.end(), house) == 1, ownNumber)
        << "house " << house->Index();
  }
}

INSTANTIATE_TEST_SUITE_P(
    Sheets, SearchAndRailAgreeTest,
    ::testing::Values(EntriesCase{"empty", ". . . . . . . . . .", 0, "", 0},
                      EntriesCase{"bisPair", "3 5 5b . . 9 . . . .", 0, "", 0},
                      EntriesCase{"zeros", ". . 0 . 1 . . 4 . .", 0, "", 0},
                      EntriesCase{"seventeen", ". . . . . . . . . 17", 0, "", 0},
                      EntriesCase{"afterASixteen", "1 2 3 4 5 6 7 8 16 .", 0, "", 0},
                      EntriesCase{"roundabout", ". . 12 R . . 4 . . .", 0, "", 0},
                      EntriesCase{"consecutiveAcrossARoundabout", "5 . R . 6 . . . . .", 0, "", 0},
                      EntriesCase{"overrun", "2 . Z . 9 . Z . . .", 0, "", 0},
                      EntriesCase{"fences", "2| . 4 .| 5 . . 11 . 12", 0, "", 0}),
    [](const ::testing::TestParamInfo<EntriesCase>& info) { return std::string(info.param.name); });

}  // namespace
