// The save file of a real sheet: its exact bytes, and every kind of bad file a player's disk can hold.
#include "core/persistence/RecordRegistry.h"
#include "game/sheet/GameModel.h"
#include "tests/game/sheet/SheetFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveFiles.h"
#include "tests/support/TestRecords.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;
using engine::LogLevel;
using Json = nlohmann::ordered_json;
using testing_support::LogCapture;

using testing_support::ReadFile;

using testing_support::WriteFile;

// Every persistent model's record as it would be written: what a save keeps of a sheet.
std::map<std::string, std::string> Records(const brelvin::PlayerModel& player) {
  std::map<std::string, std::string> out;
  for (brelvin::IPersistent* model : player.CollectPersistentModels()) {
    const auto record = model->SaveTo();
    if (record && !record->Id.empty()) out[record->Id] = testing_support::TestRecords().Write(*record).dump();
  }
  return out;
}

// Replaces the first occurrence of `from`; fails the test when the save does not hold it, so a row can never
// quietly test the good file.
std::string ReplaceFirst(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "the save holds no " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The same for the last occurrence.
std::string ReplaceLast(std::string text, const std::string& from, const std::string& to) {
  const auto at = text.rfind(from);
  EXPECT_NE(at, std::string::npos) << "the save holds no " << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The record of the save with the given id.
Json& RecordOf(Json& save, const std::string& id) {
  for (Json& record : save["Data"])
    if (record["Id"] == id) return record;
  ADD_FAILURE() << "the save holds no record " << id;
  static Json none;
  return none;
}

// Edits the parsed save and writes it back the way the app does (no whitespace).
std::string Edited(const std::string& good, const std::function<void(Json&)>& edit) {
  Json save = Json::parse(good);
  edit(save);
  return save.dump();
}

// A process-wide time zone for one test, put back afterwards.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    if (const char* tz = std::getenv("TZ")) _saved = tz;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (_saved)
      setenv("TZ", _saved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> _saved;
};

class SheetSaveFileTest : public sheet_test::SheetTest {
 protected:
  void SetUp() override {
    SheetTest::SetUp();
    player->SetDataFolder(folder);
  }
  void TearDown() override { SheetTest::TearDown(); }

  // A sheet in the middle of a game on the ice-cream map, saved: the real file every bad row starts from.
  std::string SaveAGame() {
    player->ResetAllData();
    Configuration().TrySelect(4);
    Write(0, {1, 3, -1, 6, 7});
    Fence(0, 1).SetIsSet(true);
    Part(0, 0).SetIsSet(true);
    House(1, 4).SetStreetNumber(9);
    House(1, 2).SetStreetNumber(4);
    Street(1).Truck->SetIsTruckReverse(true);
    House(2, 3).SetIsRoundabout(true);
    Settle();
    player->SaveAll();
    return ReadFile(folder / "save.json");
  }

  // The one "save.json.corrupt-..." of the folder, if there is exactly one.
  std::optional<fs::path> Quarantined() const { return testing_support::Quarantined(folder); }

  testing_support::TempFolder temp{"brelvin-sheetfile"};
  fs::path folder = temp.Path();
};

// ---------------------------------------------------------------------------------------------------------
// Exact bytes.

TEST_F(SheetSaveFileTest, ASmallSaveIsExactlyTheseBytes) {
  const ZoneGuard zone("Asia/Kolkata");  // +05:30: the offset's minutes show
  House(0, 2).SetStreetNumber(5);
  House(0, 2).SetIsTemporary(true);
  Fence(0, 2).SetIsSet(true);
  Street(1).Truck->SetIsTruckReverse(true);
  Configuration().TrySelect(2);
  player->GameInfo->StartDate = brelvin::DateTime(std::chrono::milliseconds(1'700'000'000'123));

  brelvin::PersistenceService small(testing_support::TestRecords(), folder);
  small.SetVersion("0.1.0");
  for (brelvin::IPersistent* model :
       std::vector<brelvin::IPersistent*>{&House(0, 2), &Fence(0, 2), &Part(0, 2), &Street(0),
                                          Street(1).Truck.Get(), &Configuration(), player->GameInfo.Get()})
    small.AddOrUpdate(model->SaveTo());
  small.Save();

  const std::string expected =
      R"({"_type":"GameSave, BrelvinCore","Version":"0.1.0","Data":[)"
      R"({"_type":"FenceData, Brelvin","Id":"FenceModel[0-2]","IsSet":true,"IsTemporary":false,)"
      R"("IsAllowed":true,"IsRoundabout":false,"IsInfested":false},)"
      R"({"_type":"IGameConfigurationData, Brelvin","Id":"GameConfigurationModel-GameConfiguration",)"
      R"("SelectedIndex":2},)"
      R"({"_type":"GameData, Brelvin","Id":"GameModel","StartDate":"2023-11-15T03:43:20.123+05:30"},)"
      R"({"_type":"HousingEstatePartData, Brelvin","Id":"HousingEstateModel[0-2]","IsSet":false,)"
      R"("IsTemporary":false},)"
      R"({"_type":"LocationData, Brelvin","Id":"LocationData[0-2]","RowNumber":0,"Index":2,)"
      R"("IsTemporary":true,"IsAllowed":false,"StreetNumber":5,"HasPool":true,"IsPoolValid":false,)"
      R"("IsRoundabout":false,"IsInfested":false,"IsBis":false,"UsedInHousingEstate":false,)"
      R"("HasBarricade":false,"IsTrick":false,"BisPenaltyFree":false},)"
      R"({"_type":"LocationRowData, Brelvin","Id":"LocationRowData-Street 0","FillOrder":[2]},)"
      R"({"_type":"TruckData, Brelvin","Id":"TruckModel-Truck 1","IsTruckReverse":true}]})";
  EXPECT_EQ(ReadFile(folder / "save.json"), expected);

  // And those bytes load back into a fresh sheet as the same records.
  brelvin::PlayerModel& fresh = brelvin::BuildPlayerSheet(scene.CreateObject("Fresh"), sheet_test::Layout());
  fresh.SetDataFolder(folder);
  LogCapture log;
  fresh.LoadAllData();
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  const auto records = Records(fresh);
  for (const auto& id :
       {"FenceModel[0-2]", "GameModel", "GameConfigurationModel-GameConfiguration", "TruckModel-Truck 1"})
    EXPECT_EQ(records.at(id), Records(*player).at(id)) << id;
  // The unconfirmed number of the save is taken back after a load (the turn that wrote it is gone), and
  // with it its place in the fill order.
  EXPECT_FALSE(fresh.Locations->Rows[0]->GetLocation(2)->HasStreetNumber());
  EXPECT_TRUE(fresh.Locations->Rows[0]->FilledLocations().empty());
}

// ---------------------------------------------------------------------------------------------------------
// Bad input. Each row turns the real save of a game into a bad file. Loading it into a freshly started
// sheet must end in the warning, with the reason; the sheet keeps the state it had (nothing is half
// loaded); the file is kept aside byte for byte; and it is quick.

struct BadSave {
  const char* name;
  std::function<std::string(const std::string& good)> bytes;
  const char* reason;
};

void PrintTo(const BadSave& row, std::ostream* os) {
  *os << row.name;
}

std::vector<BadSave> BadSaves() {
  return {
      {"Truncated", [](const std::string& good) { return good.substr(0, good.size() * 2 / 3); },
       "not valid JSON"},
      {"Empty", [](const std::string&) { return std::string(); }, "not valid JSON"},
      {"NotJson", [](const std::string&) { return std::string("Saved game of 12 May"); }, "not valid JSON"},
      {"InvalidUtf8",
       [](const std::string& good) {
         return ReplaceFirst(good, "LocationRowData-Street 0", "LocationRowData-Street \xC3\x28");
       },
       "UTF-8"},
      {"TopLevelIsAnArray", [](const std::string& good) { return "[" + good + "]"; }, "not a JSON object"},
      {"TopLevelIsANumber", [](const std::string&) { return std::string("42"); }, "not a JSON object"},
      {"MissingTopLevelType",
       [](const std::string& good) { return ReplaceFirst(good, R"("_type":"GameSave, BrelvinCore",)", ""); },
       "has no \"_type\""},
      {"UnknownRecordType",
       [](const std::string& good) {
         return ReplaceFirst(good, "\"FenceData, Brelvin\"", "\"PalisadeData, Brelvin\"");
       },
       "unknown record type \"PalisadeData, Brelvin\""},
      {"MissingRecordType",
       [](const std::string& good) { return ReplaceFirst(good, R"("_type":"TruckData, Brelvin",)", ""); },
       "has no \"_type\""},
      {"RecordOfTheWrongTypeForItsModel",
       [](const std::string& good) {
         // The truck's record under a fence's id: well formed, but not what the fence can load.
         return Edited(good, [](Json& save) {
           Json& fence = RecordOf(save, "FenceModel[0-4]");
           fence = RecordOf(save, "TruckModel-Truck 0");
           fence["Id"] = "FenceModel[0-4]";
         });
       },
       "is a TruckData, not a FenceData"},
      {"AbsentId",
       [](const std::string& good) {
         return Edited(good, [](Json& save) { RecordOf(save, "LocationData[1-4]").erase("Id"); });
       },
       "a record has no id"},
      {"EmptyId",
       [](const std::string& good) {
         return Edited(good, [](Json& save) { RecordOf(save, "LocationData[1-4]")["Id"] = ""; });
       },
       "a record has no id"},
      {"RepeatedId",
       [](const std::string& good) {
         return Edited(good, [](Json& save) {
           Json copy = RecordOf(save, "LocationData[0-1]");
           copy["StreetNumber"] = 2;
           save["Data"].push_back(copy);
         });
       },
       "two records have the id \"LocationData[0-1]\""},
      {"FillOrderNamesAHouseTheStreetLacks",
       [](const std::string& good) {
         return Edited(
             good, [](Json& save) { RecordOf(save, "LocationRowData-Street 0")["FillOrder"].push_back(10); });
       },
       "fills position 10, which street 'Street 0' does not have"},
      {"FillOrderNamesAHouseTwice",
       [](const std::string& good) {
         return Edited(
             good, [](Json& save) { RecordOf(save, "LocationRowData-Street 1")["FillOrder"].push_back(4); });
       },
       "fills position 4 twice"},
      {"HouseRecordForAnotherSlot",
       [](const std::string& good) {
         return Edited(good, [](Json& save) { RecordOf(save, "LocationData[2-0]")["Index"] = 7; });
       },
       "is for the house at street 2, position 7"},
      {"HouseNumberAboveAnyCard",
       [](const std::string& good) {
         return Edited(good, [](Json& save) { RecordOf(save, "LocationData[0-3]")["StreetNumber"] = 18; });
       },
       "house number 18"},
      {"NegativeHouseNumber",
       [](const std::string& good) {
         return Edited(good, [](Json& save) { RecordOf(save, "LocationData[0-3]")["StreetNumber"] = -7; });
       },
       "house number -7"},
      {"NumberBeyond32Bits",
       [](const std::string& good) {
         return ReplaceFirst(good, R"("StreetNumber":6)", R"("StreetNumber":2147483648)");
       },
       "not a 32-bit integer"},
      {"FractionalNumber",
       [](const std::string& good) {
         return ReplaceFirst(good, R"("SelectedIndex":4)", R"("SelectedIndex":3.9)");
       },
       "not a 32-bit integer"},
      {"NumberBeyondADouble",
       [](const std::string& good) {
         return ReplaceFirst(good, R"("StreetNumber":6)", R"("StreetNumber":1e400)");
       },
       "not valid JSON"},
      {"TextWhereAMarkShouldBe",
       [](const std::string& good) {
         return Edited(good, [](Json& save) { RecordOf(save, "FenceModel[0-1]")["IsSet"] = "yes"; });
       },
       "member \"IsSet\" is not a boolean"},
      {"DateThatIsNoDate",
       [](const std::string& good) {
         return Edited(good,
                       [](Json& save) { RecordOf(save, "GameModel")["StartDate"] = "2024-02-30T25:61:00"; });
       },
       "StartDate"},
      {"VeryDeepNesting",
       [](const std::string& good) {
         return ReplaceFirst(
             good, R"("Version":")",
             R"("Deep":)" + std::string(300000, '[') + std::string(300000, ']') + R"(,"Version":")");
       },
       "nests deeper than"},
      {"SeveralMegabytesWithABadRecordAtTheEnd",
       [](const std::string& good) {
         // Six megabytes of text in a member nobody reads, then one record that is wrong at the very end.
         std::string big = ReplaceFirst(good, R"("Version":")", R"("Version":")" + std::string(6 << 20, 'v'));
         return ReplaceLast(big, "]}", R"(,{"_type":"Nope, Brelvin","Id":"n"}]})");
       },
       "unknown record type \"Nope, Brelvin\""},
      {"LargerThanASaveCanBe", [](const std::string& good) { return good + std::string(17 << 20, ' '); },
       "more than a save can be"},
  };
}

class SheetBadSaveTest : public SheetSaveFileTest, public testing::WithParamInterface<BadSave> {};

TEST_P(SheetBadSaveTest, EndsInTheWarningKeepsTheSheetAndSetsTheFileAside) {
  const std::string good = SaveAGame();
  const std::string bytes = GetParam().bytes(good);
  ASSERT_NE(bytes, good);
  fs::remove(folder / "save.json.bak");  // no earlier save to fall back on: the sheet must stay as it is
  WriteFile(folder / "save.json", bytes);

  // The app after a restart, with a number already on its sheet.
  brelvin::PlayerModel& fresh =
      brelvin::BuildPlayerSheet(scene.CreateObject("Restarted"), sheet_test::Layout());
  fresh.SetDataFolder(folder);
  fresh.Locations->Rows[2]->GetLocation(0)->SetStreetNumber(3);
  Settle();
  const auto before = Records(fresh);

  LogCapture log;
  const auto started = std::chrono::steady_clock::now();
  fresh.LoadAllData();
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  Settle();

  const auto warnings = log.Texts(LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_THAT(warnings[0], testing::StartsWith("An error occured while loading data: "));
  EXPECT_THAT(warnings[0], testing::HasSubstr(GetParam().reason));
  const auto aside = Quarantined();
  ASSERT_TRUE(aside.has_value());
  EXPECT_THAT(warnings[0], testing::HasSubstr("kept as " + aside->string()));
  EXPECT_TRUE(ReadFile(*aside) == bytes);  // not EXPECT_EQ: a failure would print megabytes
  EXPECT_FALSE(fs::exists(folder / "save.json"));

  EXPECT_EQ(Records(fresh), before);
  EXPECT_TRUE(fresh.Persistence().DataDictionary().empty());

  // The next save writes the sheet as it is, and it loads.
  fresh.SaveAll();
  brelvin::PlayerModel& again = brelvin::BuildPlayerSheet(scene.CreateObject("Again"), sheet_test::Layout());
  again.SetDataFolder(folder);
  log.Clear();
  again.LoadAllData();
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  EXPECT_EQ(again.Locations->Rows[2]->GetLocation(0)->StreetNumber(), 3);
}

INSTANTIATE_TEST_SUITE_P(Table, SheetBadSaveTest, testing::ValuesIn(BadSaves()),
                         [](const testing::TestParamInfo<BadSave>& info) { return info.param.name; });

// The first row of the table would pass on any file, were the good save itself refused; it is not.
TEST_F(SheetSaveFileTest, TheGoodSaveTheTableStartsFromLoads) {
  const std::string good = SaveAGame();
  brelvin::PlayerModel& fresh =
      brelvin::BuildPlayerSheet(scene.CreateObject("Restarted"), sheet_test::Layout());
  fresh.SetDataFolder(folder);
  LogCapture log;
  fresh.LoadAllData();
  Settle();
  EXPECT_TRUE(log.Texts(LogLevel::Warning).empty());
  EXPECT_EQ(Records(fresh), Records(*player));
  EXPECT_FALSE(Quarantined().has_value());
}

}  // namespace
