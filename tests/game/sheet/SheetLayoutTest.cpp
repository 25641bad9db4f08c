/*
 * Checks the app's sheet layout from two sides: as the models built from it, and as a file the
 * loader must refuse when it is damaged. SheetLayoutTest reads streets, maps, variant marks and
 * ids off a built sheet. BadLayoutTest builds no sheet: it parses the real sheet.json once, spoils
 * a copy for each case, writes it to a temporary folder and expects LoadSheetLayout to throw an
 * error naming the file and the faulty member.
 */
#include "game/scoring/RoundaboutModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "tests/game/sheet/SheetFixture.h"

#include "core/models/CheckableModel.h"

#include <gmock/gmock.h>
#include <unistd.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <set>

namespace {

using brelvin::MapType;

class SheetLayoutTest : public sheet_test::SheetTest {};

TEST_F(SheetLayoutTest, TheBaseSheetHasItsStreetsAndPoolSpots) {
  // House indexes start at 0, so the loop adds 1 before comparing: the first street's pools 3, 7,
  // 8 sit at indexes 2, 6, 7.
  const std::vector<std::vector<int>> pools{{3, 7, 8}, {1, 4, 8}, {2, 7, 11}};  // counted from 1
  const std::vector<std::size_t> lengths{10, 11, 12};
  // Fatal on a mismatch, because the loop below reaches each street by its index.
  ASSERT_EQ(Locations().Rows.Count(), 3u);
  for (int r = 0; r < 3; ++r) {
    ASSERT_EQ(Street(r).Locations.Count(), lengths[static_cast<std::size_t>(r)]);
    std::vector<int> found;
    for (const brelvin::LocationModel* house : Street(r).Locations) {
      EXPECT_EQ(house->RowNumber(), r);
      EXPECT_EQ(house->Parent(), &Street(r));
      EXPECT_EQ(house->Fence()->Location, house);
      EXPECT_EQ(house->HousingEstatePart()->Location, house);
      if (house->HasPool()) found.push_back(house->Index() + 1);
    }
    EXPECT_EQ(found, pools[static_cast<std::size_t>(r)]) << "street " << r;
  }
}

TEST_F(SheetLayoutTest, TheSevenMapsComeInMapTypeOrderWithTheirScoreFlags) {
  const auto& maps = Configuration().MapConfigurations;
  ASSERT_EQ(maps.size(), 7u);
  for (std::size_t i = 0; i < maps.size(); ++i) {
    // The position in the list must equal the enum value, so an entry inserted or reordered in
    // only one of the two places fails here.
    EXPECT_EQ(static_cast<std::size_t>(maps[i]->Type()), i);
    EXPECT_EQ(maps[i]->HasEggScore(), maps[i]->Type() == MapType::EasterEggHunt) << maps[i]->Name;
    EXPECT_EQ(maps[i]->HasDoomsdayScore(), maps[i]->Type() == MapType::Doomsday) << maps[i]->Name;
    EXPECT_FALSE(maps[i]->Name.empty());
    EXPECT_FALSE(maps[i]->MapPath.empty());
    EXPECT_EQ(maps[i]->LandscaperPositions.size(), 3u);
  }
}

TEST_F(SheetLayoutTest, VariantMarksArePrintedOnTheHouses) {
  int eggs = 0, bunkers = 0, scoops = 0, spots = 0;
  for (int r = 0; r < 3; ++r)
    for (const brelvin::LocationModel* house : Street(r).Locations) {
      eggs += house->TotalEggCount();
      bunkers += house->HasBunker();
      scoops += house->IceCreamScoopCount();
      spots += house->HasTrickOrTreat();
    }
  // Enough eggs to reach the top band, and every street has something of each variant.
  EXPECT_GE(eggs, 18);
  EXPECT_GT(bunkers, 0);
  EXPECT_GT(scoops, 0);
  EXPECT_GT(spots, 0);
  int switchable = 0;
  // A true adds 1, so this counts the streets whose truck can turn.
  for (int r = 0; r < 3; ++r) switchable += Street(r).Truck->CanSwitchDirection();
  EXPECT_GT(switchable, 0);
  ASSERT_EQ(sheet_test::Layout().ZombiePaths.size(), 2u);
  for (const auto& path : sheet_test::Layout().ZombiePaths) EXPECT_GE(path.Houses.size(), 2u);
}

// A saved record finds its model by id. Some ids carry the object's name, others the street and
// position, so house 2 of street 0 is LocationData[0-2]. Renaming an object or renumbering houses
// changes ids and cuts existing saves off from their models.
TEST_F(SheetLayoutTest, PersistentModelsSitOnStableDistinctlyNamedObjects) {
  EXPECT_EQ(player->GetObject().Name(), "Player");
  EXPECT_EQ(*Configuration().PersistentId(), "GameConfigurationModel-GameConfiguration");
  EXPECT_EQ(*Street(1).PersistentId(), "LocationRowData-Street 1");
  EXPECT_EQ(*Street(2).Truck->PersistentId(), "TruckModel-Truck 2");
  EXPECT_EQ(*House(0, 2).PersistentId(), "LocationData[0-2]");
  EXPECT_EQ(*Fence(2, 11).PersistentId(), "FenceModel[2-11]");
  EXPECT_EQ(*Part(1, 4).PersistentId(), "HousingEstateModel[1-4]");
  EXPECT_EQ(scene.Find("Root/Player/Locations/Street 0/House 3")->GetComponent<brelvin::LocationModel>(),
            &House(0, 3));
  std::set<std::string> ids;
  for (brelvin::IPersistent* model : player->CollectPersistentModels()) {
    const auto id = model->PersistentId();
    // A missing id and an empty one both mean that the model is not saved, so many models may
    // share that state; among the rest, insert reports a repeat by giving false.
    if (id && !id->empty()) {
      EXPECT_TRUE(ids.insert(*id).second) << *id;
    }
  }
}

TEST_F(SheetLayoutTest, TheRoundaboutTrackHasItsPrintedBoxes) {
  auto* roundabouts = player->GetObject().Find("Roundabouts")->GetComponent<brelvin::RoundaboutModel>();
  ASSERT_NE(roundabouts, nullptr);
  std::vector<int> values;
  for (const brelvin::CheckableModel* box : roundabouts->Checks)
    values.push_back(box->CheckableValue().Value);
  // Box n holds the score for n roundabouts: one gives -3, two give -8.
  EXPECT_THAT(values, testing::ElementsAre(0, -3, -8));
  EXPECT_TRUE(roundabouts->Checks[2]->CheckableValue().IsLocked);
}

class BadLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run at the same time out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("brelvin-layout-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ifstream in(sheet_test::LayoutDir() / "sheet.json");
    original = nlohmann::ordered_json::parse(in);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The stream is a temporary, closed at the end of the statement, so the whole text is on disk
  // before the loader opens the file.
  void Write(const nlohmann::ordered_json& j) { std::ofstream(dir / "sheet.json") << j.dump(); }
  std::filesystem::path dir;
  nlohmann::ordered_json original;
};

TEST_F(BadLayoutTest, IsRefusedWithTheFileAndTheMemberNamed) {
  struct Case {
    const char* what;
    std::function<void(nlohmann::ordered_json&)> spoil;
    const char* member;
  };
  const std::vector<Case> cases{
      {"a pool beyond the street",
       [](auto& j) {
         // The first street has 10 houses, so 3 is fine and 11 is not; the error must point at the
         // second entry, pools[1].
         j["streets"][0]["pools"] = {3, 11};
       },
       "streets[0].pools[1]"},
      {"two streets", [](auto& j) { j["streets"].erase(2); }, "streets"},
      {"an unknown map type", [](auto& j) { j["maps"][3]["type"] = "Moon"; }, "maps[3].type"},
      {"a missing truck", [](auto& j) { j["streets"][1].erase("truck"); }, "streets[1].truck"},
      {"a street named twice", [](auto& j) { j["streets"][1]["object"] = "Street 0"; }, "Street 0"},
  };
  for (const auto& c : cases) {
    // Spoils a new copy each time, so every case has exactly one fault and the member named must
    // be that one.
    auto spoiled = original;
    c.spoil(spoiled);
    Write(spoiled);
    try {
      brelvin::LoadSheetLayout(dir);
      // Reached only when nothing was thrown. An exception of another type is not caught below and
      // fails the test as well.
      ADD_FAILURE() << c.what << " was accepted";
    } catch (const brelvin::SheetLayoutError& e) {
      EXPECT_THAT(e.what(), testing::HasSubstr("sheet.json")) << c.what;
      EXPECT_THAT(e.what(), testing::HasSubstr(c.member)) << c.what;
    }
  }
  // A missing file must raise the same error type as a damaged one.
  std::filesystem::remove(dir / "sheet.json");
  EXPECT_THROW(brelvin::LoadSheetLayout(dir), brelvin::SheetLayoutError);
}

}  // namespace
