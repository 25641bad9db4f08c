/*
 * Checks how a map is selected by index, which property names that raises, and how the index is
 * loaded and saved. The notification tests select a map before they attach a Names recorder, so
 * the setup is not counted. Changes of the selected map are passed on with a "SelectedMap."
 * prefix, and houses and fences read their map type through the same selection. A separate test
 * covers the start date of a game.
 */
#include "game/sheet/GameModel.h"
#include "game/sheet/IGameConfigurationData.h"
#include "game/sheet/MapConfigurationModel.h"
#include "tests/game/sheet/SheetFixture.h"

#include <gmock/gmock.h>

namespace {

using brelvin::MapType;
using sheet_test::Names;

class GameConfigurationTest : public sheet_test::SheetTest {
 protected:
  // Uses at(), so a wrong index in a test throws instead of reading past the end.
  brelvin::MapConfigurationModel& Map(int i) {
    return *Configuration().MapConfigurations.at(static_cast<std::size_t>(i));
  }
};

TEST_F(GameConfigurationTest, TryingAnIndexOutsideTheMapsChangesAndRaisesNothing) {
  auto& configuration = Configuration();
  // Starts from 3 rather than 0, so that falling back to the first map would be noticed.
  configuration.TrySelect(3);
  Names names(configuration);
  // Indices start at 0, so the count itself is the smallest index that is too large.
  const int count = static_cast<int>(configuration.MapConfigurations.size());
  configuration.TrySelect(-1);
  configuration.TrySelect(count);
  EXPECT_EQ(configuration.SelectedIndex(), 3);
  EXPECT_TRUE(names.items.empty());
}

TEST_F(GameConfigurationTest, SelectingTheSelectedMapAgainRaisesSelectedMapOnly) {
  auto& configuration = Configuration();
  configuration.TrySelect(2);
  Names names(configuration);
  configuration.TrySelect(2);
  EXPECT_THAT(names.items, testing::ElementsAre("SelectedMap"));
  configuration.TrySelect(4);
  // The recorder was not cleared, but the repeated selection raised no SelectedIndex, so this one
  // comes from the move to 4.
  EXPECT_EQ(names.Count("SelectedIndex"), 1);
  EXPECT_EQ(configuration.SelectedMap(), &Map(4));
}

TEST_F(GameConfigurationTest, ForwardsTheChangesOfTheSelectedMapOnly) {
  auto& configuration = Configuration();
  configuration.TrySelect(2);
  Names names(configuration);
  Map(2).SetType(MapType::Winter);
  Map(1).SetType(MapType::Winter);
  Map(1).SetHasEggScore(false);
  EXPECT_THAT(names.items, testing::ElementsAre("SelectedMap.Type"));
  // Once another map is selected, the old one is no longer followed.
  configuration.TrySelect(1);
  // Drops the names that the selection itself raised.
  names.Clear();
  Map(2).SetType(MapType::Doomsday);
  Map(1).SetHasDoomsdayScore(true);
  EXPECT_THAT(names.items, testing::ElementsAre("SelectedMap.HasDoomsdayScore"));
}

TEST_F(GameConfigurationTest, AStoredIndexBeyondTheMapsLoadsAsItIsAndShowsTheFirstMap) {
  auto& configuration = Configuration();
  brelvin::IGameConfigurationData data;
  data.Id = *configuration.PersistentId();
  data.SelectedIndex = 9;
  configuration.LoadFrom(data);
  // Unlike TrySelect, loading keeps the 9. The fallback to the first map happens when SelectedMap
  // is read, so saving writes 9 back unchanged.
  EXPECT_EQ(configuration.SelectedIndex(), 9);
  EXPECT_EQ(configuration.SelectedMap(), &Map(0));
  const auto saved = configuration.SaveTo();
  EXPECT_EQ(dynamic_cast<const brelvin::IGameConfigurationData&>(*saved).SelectedIndex, 9);
}

TEST_F(GameConfigurationTest, HousesReadTheSelectedMapType) {
  auto& configuration = Configuration();
  // Uses the enum value as the index, which needs the maps to stand in the order of MapType.
  configuration.TrySelect(static_cast<int>(MapType::IceCreamTruck));
  EXPECT_TRUE(House(1, 3).IsMapType(MapType::IceCreamTruck));
  EXPECT_TRUE(Fence(1, 3).IsMapType(MapType::IceCreamTruck));
  EXPECT_FALSE(House(1, 3).IsMapType(MapType::Standard));
}

TEST(GameModel, StartsNowAndStartsAgainOnANewGame) {
  engine::Scene scene;
  auto& game = scene.CreateObject("Game").AddComponent<brelvin::GameModel>();
  const auto created = brelvin::Now();
  EXPECT_LE(std::chrono::abs(game.StartDate - created), std::chrono::seconds(5));
  // 86,400,000 ms is one day after the clock's epoch, far before created, so a date left alone by
  // the reset would fail below.
  game.StartDate = brelvin::DateTime(std::chrono::milliseconds(86'400'000));
  game.ResetData();
  EXPECT_GE(game.StartDate, created);
  EXPECT_EQ(*game.PersistentId(), "GameModel");
}

}  // namespace
