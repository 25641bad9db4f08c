#include "core/persistence/GameSave.h"
#include "core/persistence/JsonFields.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/RecordRegistry.h"
#include "core/persistence/SaveFormatError.h"
#include "game/GameRecords.h"
#include "game/PlayerSheetFactory.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/game/sheet/SheetFixture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/SaveFiles.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>

namespace {

using brelvin::RecordRegistry;
using testing_support::HeadlessApp;
using testing_support::TempFolder;

// A record type only one of the two apps knows.
struct OnlyInB : brelvin::IData {
  int X = 0;
};
void WriteOnlyInB(const OnlyInB& d, brelvin::Json& j) {
  j["Id"] = d.Id;
  j["X"] = d.X;
}
void ReadOnlyInB(const brelvin::Json& j, OnlyInB& d) {
  d.Id = brelvin::json::ReadId(j);
  d.X = brelvin::json::ReadInt(j, "X");
}

// Each app saves and reads with the record types it registered itself: a sheet of an app that registered
// none cannot be written with another app's, and a record type one app added is unknown to the other.
TEST(TwoApps, KeepTheirOwnSaveRecordTypes) {
  HeadlessApp a;
  HeadlessApp b;
  RecordRegistry& inA = RecordRegistry::Of(a.Context());
  RecordRegistry& inB = RecordRegistry::Of(b.Context());
  ASSERT_NE(&inA, &inB);
  EXPECT_EQ(&RecordRegistry::Of(a.Context()), &inA) << "one registry per app, made once";

  brelvin::RegisterGameRecords(inA);
  EXPECT_FALSE(inA.Empty());
  EXPECT_TRUE(inB.Empty()) << "what one app registers, the other does not see";

  TempFolder folderA;
  TempFolder folderB;
  brelvin::PlayerModel& playerA =
      brelvin::BuildPlayerSheet(a.Scene().CreateObject("Root"), sheet_test::Layout());
  brelvin::PlayerModel& playerB =
      brelvin::BuildPlayerSheet(b.Scene().CreateObject("Root"), sheet_test::Layout());
  playerA.SetDataFolder(folderA.Path());
  playerB.SetDataFolder(folderB.Path());
  playerA.Locations->Rows[0]->Locations[0]->SetStreetNumber(5);
  playerB.Locations->Rows[0]->Locations[0]->SetStreetNumber(5);

  ASSERT_NO_THROW(playerA.SaveAll());
  const std::string savedByA = testing_support::ReadFile(folderA.Path() / "save.json");
  EXPECT_NE(savedByA.find("\"LocationData, Brelvin\""), std::string::npos);
  EXPECT_THROW(playerB.SaveAll(), brelvin::SaveFormatError)
      << "the app without the sheet's record types must not write with the other app's";
  EXPECT_FALSE(std::filesystem::exists(folderB.Path() / "save.json"));
  EXPECT_THROW(brelvin::PersistenceService::ParseSave(savedByA, inB), brelvin::SaveFormatError);
  EXPECT_EQ(brelvin::PersistenceService::ParseSave(savedByA, inA).size(),
            playerA.Persistence().DataDictionary().size());

  // Now b has a record type of its own, and a does not.
  inB.Register<OnlyInB>("OnlyInB", "BrelvinTest", &WriteOnlyInB, &ReadOnlyInB);
  auto record = std::make_shared<OnlyInB>();
  record->Id = "b-only";
  record->X = 3;
  const std::string savedByB = brelvin::GameSave("1", {record}).Serialize(inB);
  EXPECT_EQ(brelvin::PersistenceService::ParseSave(savedByB, inB).count("b-only"), 1u);
  EXPECT_THROW(brelvin::PersistenceService::ParseSave(savedByB, inA), brelvin::SaveFormatError);
  EXPECT_THROW(brelvin::GameSave("1", {record}).Serialize(inA), brelvin::SaveFormatError);
}

}  // namespace
