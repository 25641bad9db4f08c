/*
 * Saves sheets to save.json and loads them back, into the same sheet or into a second one built in
 * the same scene as if after a restart. PlayAGame brings the sheet into a varied state, SaveAll
 * writes the records of its persistent models, and LoadAllData applies them. Records and
 * Differences turn a sheet into JSON text by id and compare two of them, so a failure names the
 * record that went wrong. The remaining tests cover files that are unfit, cut short or absent,
 * marks left temporary, and a write that fails.
 */
#include "core/models/CheckableModel.h"
#include "core/persistence/GameSave.h"
#include "core/persistence/RecordRegistry.h"
#include "game/sheet/FenceData.h"
#include "game/sheet/GameModel.h"
#include "game/sheet/LocationData.h"
#include "game/sheet/LocationRowData.h"
#include "tests/game/sheet/SheetFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveFiles.h"
#include "tests/support/TestRecords.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using testing_support::LogCapture;

using testing_support::ReadFile;

// Every persistent model of a sheet as its record would be written: what a save keeps of the sheet.
std::map<std::string, std::string> Records(const brelvin::PlayerModel& player) {
  // Keyed and sorted by id, so comparing two sheets does not depend on the order in which their
  // models are collected.
  std::map<std::string, std::string> out;
  for (brelvin::IPersistent* model : player.CollectPersistentModels()) {
    const auto record = model->SaveTo();
    // Models that give no record or an empty id are left out; they have no part in a save.
    if (record && !record->Id.empty()) out[record->Id] = testing_support::TestRecords().Write(*record).dump();
  }
  return out;
}

// The records that differ between two sheets, each as "id: mine | theirs", so a failure names them.
std::vector<std::string> Differences(const std::map<std::string, std::string>& mine,
                                     const std::map<std::string, std::string>& theirs) {
  // The first pass finds records that are missing from theirs or differ, the second only ids that
  // mine lacks, so each id is reported at most once.
  std::vector<std::string> out;
  for (const auto& [id, record] : mine) {
    const auto it = theirs.find(id);
    if (it == theirs.end())
      out.push_back(id + ": only in the first");
    else if (it->second != record)
      out.push_back(id + ": " + record + " | " + it->second);
  }
  for (const auto& [id, record] : theirs)
    if (!mine.count(id)) out.push_back(id + ": only in the second");
  return out;
}

class SheetPersistenceTest : public sheet_test::SheetTest {
 protected:
  void SetUp() override {
    // The base SetUp builds the sheet, so player can be used only after it.
    SheetTest::SetUp();
    player->SetDataFolder(folder);
  }
  void TearDown() override { SheetTest::TearDown(); }

  // A second, freshly built sheet reading the same folder, as the app after a restart.
  brelvin::PlayerModel& SecondSheet() {
    // Built in the same scene, so it shares the scheduler and a single Settle runs the throttled
    // passes of both sheets.
    brelvin::PlayerModel& second =
        brelvin::BuildPlayerSheet(scene.CreateObject("Restarted"), sheet_test::Layout());
    // Only points the sheet at the folder: it stays as built until LoadAllData is called.
    second.SetDataFolder(folder);
    return second;
  }

  // A game in the middle: numbers in fill order, every kind of mark, a claimed estate, a reversed truck.
  void PlayAGame() {
    // Comes first because it would wipe whatever was set before it.
    player->ResetAllData();  // a new game, as the free score sheet starts one
    Configuration().TrySelect(4);
    const int top[] = {1, 3, 4, -1, 6, 7, 8, -1, 12, 13};
    // The writing order is what becomes the fill order, and it is deliberately not left to right:
    // house 4 gets its 6 first, then house 0 its 1. A load that rebuilt the order from the
    // positions would be caught. Houses 3 and 7, the -1 entries, are not in the list and stay
    // unnumbered.
    for (int i : {4, 0, 8, 1, 2, 5, 6, 9}) House(0, i).SetStreetNumber(top[i]);
    House(0, 2).SetIsBis(true);
    House(0, 6).SetIsPoolValid(true);
    House(0, 3).SetIsRoundabout(true);
    Fence(0, 1).SetIsSet(true);
    Part(0, 0).SetIsSet(true);
    House(0, 0).SetUsedInHousingEstate(true);
    Street(1).Truck->SetIsTruckReverse(true);
    // Houses 0 and 1 both get 2; the second is the bis, marked on the next line.
    Write(1, {2, 2, 5, -1, 9});
    House(1, 1).SetIsBis(true);
    House(1, 1).SetBisPenaltyFree(true);
    House(1, 7).SetHasBarricade(true);
    House(1, 9).SetIsInfested(true);
    House(2, 11).SetStreetNumber(15);
    House(2, 4).SetIsTrick(true);
    House(2, 5).SetIsAllowed(true);
    // The 123 milliseconds at the end would expose a save that kept whole seconds only.
    player->GameInfo->StartDate = brelvin::DateTime(std::chrono::milliseconds(1'700'000'000'123));
    Settle();
  }

  testing_support::TempFolder temp{"brelvin-sheet"};
  // Initialized from temp, so it must stay declared after it: members are set up in the order of
  // their declaration.
  fs::path folder = temp.Path();
};

TEST_F(SheetPersistenceTest, AFullSheetComesBackEqualInAFreshlyBuiltSheet) {
  PlayAGame();
  // Starts after the game has been played, so the one information line expected below can only
  // come from SaveAll.
  LogCapture log;
  player->SaveAll();
  EXPECT_TRUE(fs::exists(folder / "save.json"));
  const auto times = log.Texts(LogLevel::Information);
  ASSERT_EQ(times.size(), 1u);
  EXPECT_THAT(times[0], testing::MatchesRegex("Time to save: [0-9]{2}:[0-9]{2}:[0-9]{2}\\.[0-9]{7}"));

  brelvin::PlayerModel& second = SecondSheet();
  // The new sheet has to differ before the load, or the match afterwards would prove nothing.
  EXPECT_NE(Records(second), Records(*player));
  second.LoadAllData();
  Settle();
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  // The second sheet is passed first, so "only in the first" in a failure means a record that the
  // reloaded sheet has and the played one lacks.
  EXPECT_THAT(Differences(Records(second), Records(*player)), testing::IsEmpty());

  // What follows from the records is rebuilt too: fill order, truck, estates, counts.
  auto& locations = *second.Locations;
  for (int r = 0; r < 3; ++r) {
    const auto& mine = Street(r);
    const auto& theirs = *locations.Rows[static_cast<std::size_t>(r)];
    // Fatal on a mismatch, because the loop below indexes both lists by the same i.
    ASSERT_EQ(theirs.FilledLocations().size(), mine.FilledLocations().size());
    for (std::size_t i = 0; i < mine.FilledLocations().size(); ++i)
      EXPECT_EQ(theirs.FilledLocations()[i]->Index(), mine.FilledLocations()[i]->Index());
    EXPECT_EQ(theirs.Truck->TruckPosition(), mine.Truck->TruckPosition());
    EXPECT_EQ(theirs.BunkerCapacityCount(), mine.BunkerCapacityCount());
    for (std::size_t i = 0; i < mine.Locations.Count(); ++i) {
      EXPECT_EQ(theirs.Locations[i]->IceCreamCollected(), mine.Locations[i]->IceCreamCollected());
      EXPECT_EQ(theirs.Locations[i]->IceCreamMissed(), mine.Locations[i]->IceCreamMissed());
      EXPECT_EQ(theirs.Locations[i]->HousingEstatePart()->CanSelect(),
                mine.Locations[i]->HousingEstatePart()->CanSelect());
    }
  }
  EXPECT_EQ(locations.RoundaboutCount(), 1);
  EXPECT_EQ(second.GameInfo->StartDate, player->GameInfo->StartDate);
  EXPECT_EQ(second.GetObject()
                .Find("GameConfiguration")
                ->GetComponent<brelvin::GameConfigurationModel>()
                ->SelectedIndex(),
            4);
}

TEST_F(SheetPersistenceTest, LoadingBringsTheSameSheetBackAfterANewGame) {
  PlayAGame();
  player->SaveAll();
  const auto saved = Records(*player);
  // The load now meets a sheet that has been used and reset rather than a new one, so it must
  // bring back every record that the reset changed.
  player->ResetAllData();
  Settle();
  EXPECT_NE(Records(*player), saved);
  player->LoadAllData();
  Settle();
  EXPECT_THAT(Differences(Records(*player), saved), testing::IsEmpty());
}

TEST_F(SheetPersistenceTest, TwoSavesOfAnUnchangedSheetHoldTheSameRecords) {
  PlayAGame();
  player->SaveAll();
  // Read before the second save, which replaces the file.
  const std::string first = ReadFile(folder / "save.json");
  player->SaveAll();
  const auto records = [](const std::string& text) {
    std::map<std::string, std::string> out;
    const auto top = nlohmann::ordered_json::parse(text);
    // Compares the records by id, so neither their order in the file nor members outside Data
    // count as a change.
    for (const auto& r : top["Data"]) out[r["Id"].get<std::string>()] = r.dump();
    return out;
  };
  EXPECT_EQ(records(ReadFile(folder / "save.json")), records(first));
}

TEST_F(SheetPersistenceTest, TheFileHoldsTheRecordsInTheirOwnLayout) {
  House(0, 2).SetStreetNumber(5);
  player->SaveAll();
  const auto top = nlohmann::ordered_json::parse(ReadFile(folder / "save.json"));
  // These point into top, which is why the loop below takes its elements by reference and top must
  // stay unchanged while they are in use.
  const nlohmann::ordered_json* house = nullptr;
  const nlohmann::ordered_json* configuration = nullptr;
  for (const auto& r : top["Data"]) {
    if (r["Id"] == "LocationData[0-2]") house = &r;
    if (r["Id"] == "GameConfigurationModel-GameConfiguration") configuration = &r;
  }
  ASSERT_NE(house, nullptr);
  ASSERT_NE(configuration, nullptr);
  std::vector<std::string> keys;
  // ordered_json keeps the keys in file order, so the list below checks their order too; plain
  // json would sort them.
  for (auto it = house->begin(); it != house->end(); ++it) keys.push_back(it.key());
  EXPECT_THAT(keys, testing::ElementsAre("_type", "Id", "RowNumber", "Index", "IsTemporary", "IsAllowed",
                                         "StreetNumber", "HasPool", "IsPoolValid", "IsRoundabout",
                                         "IsInfested", "IsBis", "UsedInHousingEstate", "HasBarricade",
                                         "IsTrick", "BisPenaltyFree"));
  EXPECT_EQ((*house)["_type"], "LocationData, Brelvin");
  EXPECT_EQ((*house)["StreetNumber"], 5);
  EXPECT_EQ((*configuration)["_type"], "IGameConfigurationData, Brelvin");
}

TEST_F(SheetPersistenceTest, AModelWithoutAnIdIsNeitherSavedNorLoaded) {
  auto& loose = player->GetObject().AddChild("Loose box").AddComponent<brelvin::CheckableModel>();
  loose.Configure(5, false, false, /*mustPersist=*/false);
  loose.Check();
  player->SaveAll();
  EXPECT_EQ(ReadFile(folder / "save.json").find("Loose box"), std::string::npos);
  // Unchecked before the load, so a load that did bring the box back would show as checked.
  loose.Uncheck();
  player->LoadAllData();
  EXPECT_FALSE(loose.IsChecked());
}

TEST_F(SheetPersistenceTest, AModelTheFileHasNoRecordForKeepsItsState) {
  brelvin::PersistenceService writer(testing_support::TestRecords(), folder);
  auto house = std::make_shared<brelvin::LocationData>();
  house->Id = "LocationData[1-3]";
  // Row and index have to agree with the slot in the id; a record that contradicts it makes the
  // load refuse the file.
  house->RowNumber = 1;
  house->Index = 3;
  house->StreetNumber = 11;
  writer.AddOrUpdate(house);
  writer.Save();
  // Set in the sheet only. The file holds a single record, for house 3 of street 1, so this 4 must
  // survive the load.
  House(2, 0).SetStreetNumber(4);
  player->LoadAllData();
  EXPECT_EQ(House(1, 3).StreetNumber(), 11);
  EXPECT_EQ(House(2, 0).StreetNumber(), 4);
}

// Files that do not fit the sheet: each is refused as a whole with the warning, and the sheet keeps its
// state.
TEST_F(SheetPersistenceTest, AFileThatDoesNotFitTheSheetChangesNothing) {
  struct Case {
    const char* what;
    std::function<std::shared_ptr<brelvin::IData>()> record;
    const char* reason;
  };
  const std::vector<Case> cases{
      {"a house record under a fence's id",
       [] {
         // The id belongs to a fence but the record is a house's, so the load finds the model and
         // must then reject the type.
         auto r = std::make_shared<brelvin::LocationData>();
         r->Id = "FenceModel[0-4]";
         return r;
       },
       "is a LocationData, not a FenceData"},
      {"a fill order naming a position the street lacks",
       [] {
         auto r = std::make_shared<brelvin::LocationRowData>();
         r->Id = "LocationRowData-Street 0";
         // Position 2 exists and 42 does not, as street 0 has 10 houses.
         r->FillOrder = {2, 42};
         return r;
       },
       "position 42"},
      {"a fill order naming a position twice",
       [] {
         auto r = std::make_shared<brelvin::LocationRowData>();
         r->Id = "LocationRowData-Street 0";
         r->FillOrder = {2, 2};
         return r;
       },
       "twice"},
      {"a house record for another slot",
       [] {
         auto r = std::make_shared<brelvin::LocationData>();
         r->Id = "LocationData[0-1]";
         // The id says street 0, position 1, while the fields say street 2, position 9; the
         // warning must quote the fields.
         r->RowNumber = 2;
         r->Index = 9;
         return r;
       },
       "street 2, position 9"},
  };
  for (const Case& c : cases) {
    // Empties the folder, so each case loads a file holding just its own two records.
    fs::remove_all(folder);
    fs::create_directories(folder);
    brelvin::PersistenceService writer(testing_support::TestRecords(), folder);
    // A valid record next to the bad one. If the load applied records one by one, house 0 of
    // street 0 could end up with the 3; unchanged records below show that the file was refused as
    // a whole.
    auto fine = std::make_shared<brelvin::LocationData>();
    fine->Id = "LocationData[0-0]";
    fine->StreetNumber = 3;
    writer.AddOrUpdate(fine);
    writer.AddOrUpdate(c.record());
    writer.Save();
    brelvin::PlayerModel& fresh = SecondSheet();
    const auto before = Records(fresh);
    // Opened after the sheet is built, so the single warning must come from the load.
    LogCapture log;
    fresh.LoadAllData();
    const auto warnings = log.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u) << c.what;
    EXPECT_THAT(warnings[0], testing::StartsWith("An error occured while loading data: ")) << c.what;
    EXPECT_THAT(warnings[0], testing::HasSubstr(c.reason)) << c.what;
    EXPECT_EQ(Records(fresh), before) << c.what;
    // Destroy marks the player's object and the flush frees it, so fresh must not be used after
    // this point.
    scene.Destroy(fresh.GetObject());
    scene.FlushDestroyed();
  }
}

TEST_F(SheetPersistenceTest, AFenceGivenAHouseRecordFailsWithATypeError) {
  brelvin::LocationData house;
  house.Id = "LocationData[0-0]";
  // Called directly, the mismatch is an exception; through LoadAllData, as in the cases above, it
  // becomes a logged warning.
  EXPECT_THROW(Fence(0, 0).LoadFrom(house), brelvin::RecordTypeError);
}

TEST_F(SheetPersistenceTest, AnUnreadableFileIsAWarningAndTheSheetPlaysOn) {
  // The text breaks off inside the Data array, so it is not valid JSON. The temporary stream
  // closes at the end of the statement, before the load reads the file.
  std::ofstream(folder / "save.json") << "{\"_type\":\"GameSave, BrelvinCore\",\"Data\":[{";
  House(0, 0).SetStreetNumber(2);
  LogCapture log;
  player->LoadAllData();
  const auto warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::StartsWith("An error occured while loading data: "));
  EXPECT_EQ(House(0, 0).StreetNumber(), 2);
}

TEST_F(SheetPersistenceTest, NoFileLoadsNothingAndSaysNothing) {
  House(0, 0).SetStreetNumber(2);
  LogCapture log;
  player->LoadAllData();
  // A missing file is the normal state before the first save, so no line of any level may be
  // logged, unlike for an unreadable one.
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_EQ(House(0, 0).StreetNumber(), 2);
}

TEST_F(SheetPersistenceTest, WhatAnUnfinishedTurnLeftTemporaryIsGoneAfterALoad) {
  Write(0, {1, 4});
  House(0, 2).SetStreetNumber(4);  // this turn's bis, unconfirmed
  House(0, 2).SetIsBis(true);
  House(0, 2).SetIsTemporary(true);
  Fence(0, 1).SetIsSet(true);  // this turn's fence, unconfirmed
  Fence(0, 1).SetIsTemporary(true);
  // Set without the temporary mark, as the counterpart to fence 1: after the load this one stays
  // and the other is gone.
  Fence(0, 0).SetIsSet(true);
  // Saved while the bis and fence 1 are still temporary, as if the app had closed in the middle of
  // a turn.
  player->SaveAll();
  brelvin::PlayerModel& restarted = SecondSheet();
  restarted.LoadAllData();
  const auto& street = *restarted.Locations->Rows[0];
  EXPECT_EQ(street.GetLocation(1)->StreetNumber(), 4);
  EXPECT_FALSE(street.GetLocation(2)->HasStreetNumber());
  EXPECT_FALSE(street.GetLocation(2)->IsBis());
  EXPECT_FALSE(street.GetLocation(2)->IsTemporary());
  // -1 means that the house has no place in the fill order, so the dropped bis must leave the
  // street's order as well as lose its number.
  EXPECT_EQ(street.GetLocation(2)->FillOrder(), -1);
  EXPECT_FALSE(street.GetFence(1)->IsSet());
  EXPECT_FALSE(street.GetFence(1)->IsTemporary());
  EXPECT_TRUE(street.GetFence(0)->IsSet());
}

TEST_F(SheetPersistenceTest, AFailedWriteReachesTheCallerAndKeepsThePreviousFile) {
  House(0, 0).SetStreetNumber(2);
  player->SaveAll();
  const std::string previous = ReadFile(folder / "save.json");
  // Makes the sheet differ from the file, so a write that did get through would change its text.
  House(0, 0).SetStreetNumber(3);
  // A data folder below a file cannot take a save.
  player->SetDataFolder(folder / "save.json" / "inner");
  LogCapture log;
  // A failed save throws to its caller, whereas a failed load is only logged.
  EXPECT_ANY_THROW(player->SaveAll());
  EXPECT_TRUE(log.Texts(LogLevel::Information).empty());  // no "Time to save" for a save that did not happen
  EXPECT_EQ(ReadFile(folder / "save.json"), previous);
}

}  // namespace
