/*
 * Checks which houses the sheet offers for a number that may lie anywhere from a lower to a bigger
 * bound. Both parameterized suites fill the top street alone, call GetAllowedLocations and compare
 * the returned positions in row 0 with a hand-written list. The first writes bare numbers and also
 * counts the houses offered on the other two streets. The second writes the street as text, so
 * that bis copies, roundabouts and overrun houses can take part. A last test, without the fixture,
 * asks a sheet that has no streets.
 */
#include "tests/game/sheet/SheetFixture.h"

#include <gmock/gmock.h>

#include <string>

namespace {

struct AllowedCase {
  const char* name;
  std::vector<int> numbers;  // the top street from its left end, -1 empty
  // Both ends belong to the range: a plain card has them equal, and the temp agency row widens a 6
  // to 4 and 8.
  float lower, bigger;
  std::vector<int> allowed;  // positions allowed in the top street
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in a failure instead
// of the raw bytes.
void PrintTo(const AllowedCase& c, std::ostream* os) {
  *os << c.name;
}

class AllowedLocationsTest : public sheet_test::SheetTest,
                             public ::testing::WithParamInterface<AllowedCase> {};

// Counts from 0, so All(10) is 0 to 9, the whole top street.
std::vector<int> All(int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(i);
  return out;
}

TEST_P(AllowedLocationsTest, AllowsTheEmptyHousesBetweenTheBoundingNumbers) {
  const AllowedCase& c = GetParam();
  // Houses beyond the end of the list are not written, so a short list leaves the rest of the
  // street empty.
  for (std::size_t i = 0; i < c.numbers.size(); ++i)
    House(0, static_cast<int>(i)).SetStreetNumber(c.numbers[i]);
  std::vector<int> top;
  std::vector<const brelvin::LocationModel*> others;
  for (const brelvin::LocationModel* house : Locations().GetAllowedLocations(c.lower, c.bigger)) {
    if (house->RowNumber() == 0)
      top.push_back(house->Index());
    else
      others.push_back(house);
  }
  // Vector equality also checks the order, so the houses must come back from left to right.
  EXPECT_EQ(top, c.allowed);
  // The other streets are empty, so every one of their houses may take any number.
  EXPECT_EQ(others.size(), Street(1).Locations.Count() + Street(2).Locations.Count());
}

// A house fits when some number in the range lies strictly between the nearest numbers on its left
// and right; a side without a number sets no bound. In {3, 5, -1, -1, 8} a 6 fits houses 2 and 3,
// between 5 and 8, but not 5 to 9, which need more than 8. In {2, -1, 3} nothing fits house 1,
// while houses 3 to 9 can still take 4 to 16. The case names become part of the test names, so
// they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, AllowedLocationsTest,
    ::testing::Values(AllowedCase{"between3and8", {3, 5, -1, -1, 8}, 6, 6, {2, 3}},
                      AllowedCase{"between4and8", {3, 4, -1, 8}, 6, 6, {2}},
                      AllowedCase{"nothingBetweenConsecutiveNumbers", {5, -1, 6}, 5, 5, {}},
                      AllowedCase{"emptyStreet", {}, 7, 7, All(10)},
                      AllowedCase{"aZeroBoundsLikeAnyNumber", {0, -1, -1}, 7, 7, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
                      AllowedCase{"belowTheOnlyNumber", {-1, -1, 7}, 3, 3, {0, 1}},
                      AllowedCase{"aboveTheOnlyNumber", {-1, -1, 7}, 9, 9, {3, 4, 5, 6, 7, 8, 9}},
                      AllowedCase{"equalToTheOnlyNumber", {-1, -1, 7}, 7, 7, {}},
                      AllowedCase{"tempAgencyRange", {2, -1, -1, 10}, 4, 8, {1, 2}},
                      AllowedCase{"freeSheet", {2, -1, 4, -1, 9}, 0, 16, {1, 3, 5, 6, 7, 8, 9}},
                      AllowedCase{"freeSheetConsecutive", {2, -1, 3}, 0, 16, {3, 4, 5, 6, 7, 8, 9}},
                      AllowedCase{"aZeroBeforeAOneClosesTheGap", {0, -1, 1}, 0, 16, {3, 4, 5, 6, 7, 8, 9}},
                      AllowedCase{"fullStreet", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 16, {}}),
    [](const ::testing::TestParamInfo<AllowedCase>& info) { return std::string(info.param.name); });

// A street written as the player reads it: numbers, "." for an empty house, "b" after a bis copy, "R" for a
// roundabout, "Z" for an overrun house.
struct SheetCase {
  const char* name;
  const char* street;
  float lower, bigger;
  std::vector<int> allowed;
};

void PrintTo(const SheetCase& c, std::ostream* os) {
  *os << c.name << " [" << c.street << "]";
}

class LegalSheetsTest : public sheet_test::SheetTest, public ::testing::WithParamInterface<SheetCase> {};

// A roundabout ends the search for a bounding number. In ". . 12 R . . 4 . . ." a 6 fits houses 0
// and 1, bounded by 12 alone, and houses 7 to 9, bounded by 4 alone, but not 4 and 5, which need
// less than 4.
TEST_P(LegalSheetsTest, OffersOnlyTheEmptyHousesWhereTheNumbersFit) {
  const SheetCase& c = GetParam();
  WriteStreet(0, c.street);
  std::vector<int> top;
  for (const brelvin::LocationModel* house : Locations().GetAllowedLocations(c.lower, c.bigger))
    if (house->RowNumber() == 0) top.push_back(house->Index());
  EXPECT_EQ(top, c.allowed);
}

// The top street has ten houses; the free sheet asks for 0 to 17.
INSTANTIATE_TEST_SUITE_P(
    Cases, LegalSheetsTest,
    ::testing::Values(
        SheetCase{"onlyAZero", "0 . . . . . . . . .", 0, 17, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        SheetCase{"aZeroInTheMiddleIsTaken", ". . 0 . . . . . . .", 0, 17, {3, 4, 5, 6, 7, 8, 9}},
        SheetCase{"nothingLeftOfAZero", ". . 0 . . . 7 . . .", 4, 4, {3, 4, 5}},
        SheetCase{"aZeroThenAOne", "0 . 1 . . . . . . .", 0, 17, {3, 4, 5, 6, 7, 8, 9}},
        SheetCase{"seventeenAtTheEnd", ". . . . . . . . . 17", 0, 17, {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        SheetCase{"roomForASeventeenAfterASixteen", "1 2 3 4 5 6 7 8 16 .", 0, 17, {9}},
        SheetCase{"aSeventeenAfterASixteenByTheTempAgency", "1 2 3 4 5 6 7 8 16 .", 15, 17, {9}},
        SheetCase{"bisPair", "3 5 5b . . 9 . . . .", 0, 17, {3, 4, 6, 7, 8, 9}},
        SheetCase{"bisPairBoundsACard", "3 5 5b . . 9 . . . .", 5, 5, {}},
        SheetCase{"bisPairThenTheNextNumber", "4 4b 5 . . . . . . .", 0, 17, {3, 4, 5, 6, 7, 8, 9}},
        SheetCase{"aRoundaboutIsNeverOffered", ". . . R . . . . . .", 0, 17, {0, 1, 2, 4, 5, 6, 7, 8, 9}},
        SheetCase{"aRoundaboutCutsTheStreet", ". . 12 R . . 4 . . .", 6, 6, {0, 1, 7, 8, 9}},
        SheetCase{"eachSideOfARoundaboutOnItsOwn", "5 . . R . 8 . . . .", 3, 3, {4}},
        SheetCase{"consecutiveNumbersAcrossARoundabout", "5 . R . 6 . . . . .", 0, 17, {1, 3, 5, 6, 7, 8, 9}},
        SheetCase{"twoRoundabouts", ". . 8 R 1 . R . . .", 8, 8, {5, 7, 8, 9}},
        SheetCase{"anOverrunHouseIsNeverOffered", ". Z . . . . . . . .", 0, 17, {0, 2, 3, 4, 5, 6, 7, 8, 9}},
        SheetCase{"anOverrunHouseBoundsNothing", "2 . Z . 9 . . . . .", 5, 5, {1, 3}},
        SheetCase{"aFullStreet", "0 1 2 3 4 5 6 7 8 17", 0, 17, {}}),
    [](const ::testing::TestParamInfo<SheetCase>& info) { return std::string(info.param.name); });

// With no streets added, the call must throw rather than return an empty list, which would look
// like a full sheet.
TEST(AllowedLocationsShape, NeedsThreeStreets) {
  engine::Scene scene;
  auto& locations = scene.CreateObject("Locations").AddComponent<brelvin::LocationsModel>();
  EXPECT_THROW(locations.GetAllowedLocations(1, 1), std::out_of_range);
}

}  // namespace
