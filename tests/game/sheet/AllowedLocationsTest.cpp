#include "tests/game/sheet/SheetFixture.h"

#include <gmock/gmock.h>

namespace {

struct AllowedCase {
  const char* name;
  std::vector<int> numbers;  // the top street from its left end, -1 empty
  float lower, bigger;
  std::vector<int> allowed;  // positions allowed in the top street
};

void PrintTo(const AllowedCase& c, std::ostream* os) { *os << c.name; }

class AllowedLocationsTest : public sheet_test::SheetTest,
                             public ::testing::WithParamInterface<AllowedCase> {};

std::vector<int> All(int count) {
  std::vector<int> out;
  for (int i = 0; i < count; ++i) out.push_back(i);
  return out;
}

TEST_P(AllowedLocationsTest, AllowsTheEmptyHousesBetweenTheBoundingNumbers) {
  const AllowedCase& c = GetParam();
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
  EXPECT_EQ(top, c.allowed);
  // The other streets are empty, so every one of their houses may take any number.
  EXPECT_EQ(others.size(), Street(1).Locations.Count() + Street(2).Locations.Count());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, AllowedLocationsTest,
    ::testing::Values(AllowedCase{"between3and8", {3, 5, -1, -1, 8}, 6, 6, {2, 3}},
                      AllowedCase{"between4and8", {3, 4, -1, 8}, 6, 6, {2}},
                      AllowedCase{"nothingBetweenConsecutiveNumbers", {5, -1, 6}, 5, 5, {}},
                      AllowedCase{"emptyStreet", {}, 7, 7, All(10)},
                      AllowedCase{"aZeroDoesNotBound", {0, -1, -1}, 7, 7, All(10)},
                      AllowedCase{"belowTheOnlyNumber", {-1, -1, 7}, 3, 3, {0, 1}},
                      AllowedCase{"aboveTheOnlyNumber", {-1, -1, 7}, 9, 9, {3, 4, 5, 6, 7, 8, 9}},
                      AllowedCase{"equalToTheOnlyNumber", {-1, -1, 7}, 7, 7, {}},
                      AllowedCase{"tempAgencyRange", {2, -1, -1, 10}, 4, 8, {1, 2}},
                      AllowedCase{"freeSheet", {2, -1, 4, -1, 9}, 0, 16, {1, 3, 5, 6, 7, 8, 9}},
                      AllowedCase{"freeSheetConsecutive", {2, -1, 3}, 0, 16, {3, 4, 5, 6, 7, 8, 9}},
                      AllowedCase{"aZeroBeforeAOneClosesTheGap", {0, -1, 1}, 0, 16, {3, 4, 5, 6, 7, 8, 9}},
                      AllowedCase{"fullStreet", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 0, 16, {}}),
    [](const ::testing::TestParamInfo<AllowedCase>& info) { return std::string(info.param.name); });

TEST(AllowedLocationsShape, NeedsThreeStreets) {
  engine::Scene scene;
  auto& locations = scene.CreateObject("Locations").AddComponent<brelvin::LocationsModel>();
  EXPECT_THROW(locations.GetAllowedLocations(1, 1), std::out_of_range);
}

}  // namespace
