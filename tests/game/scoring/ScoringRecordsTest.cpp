/*
 * Checks how the score tracks are stored, first as single records and then through a whole sheet.
 * The record tests compare the exact JSON text, read it back, and feed malformed records to the
 * registry, which must refuse them with a format error. The persistence tests fill in a player
 * sheet, save it to a temporary folder and build a second sheet that loads from the same folder.
 * Restored values are read first, and some tests then recompute the scores to show that a
 * recomputation agrees with what was loaded.
 */
#include "core/persistence/RecordRegistry.h"
#include "game/scoring/BulletModel.h"
#include "game/scoring/CreamConeBonusModel.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/ScoringRecords.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/scoring/TreatsBonusesModel.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/scoring/ZombieProgressModel.h"
#include "game/sheet/LocationModel.h"
#include "tests/game/scoring/ScoringFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SaveFiles.h"
#include "tests/support/TestRecords.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

namespace {

namespace fs = std::filesystem;
using brelvin::Json;
using brelvin::PlanScoreStatus;
using brelvin::RecordRegistry;

// Dumps without whitespace, so the expected strings must match to the character, member order
// included.
std::string Written(const brelvin::IData& record) {
  return testing_support::TestRecords().Write(record).dump();
}

// The records of the score tracks as the file holds them.
TEST(ScoringRecords, EachRecordIsWrittenWithItsTypeAndMembersInFileOrder) {
  // Registration is done within the test, so it does not depend on another test having run before.
  brelvin::RegisterScoringRecords(testing_support::TestRecords());
  brelvin::SingleScoreData score;
  score.Id = "SingleScoreModel-Pools";
  score.Score = -3;
  EXPECT_EQ(Written(score),
            R"({"_type":"SingleScoreData, Brelvin","Id":"SingleScoreModel-Pools","Score":-3})");

  brelvin::LandscaperData parks;
  parks.Id = "LandscaperModel-Parks 0";
  // The members follow the order value, checked, temporary, locked: the first slot is ticked, the
  // second locked.
  parks.CheckableValues = {{0, true, false, false}, {10, false, false, true}};
  EXPECT_EQ(
      Written(parks),
      R"({"_type":"LandscaperData, Brelvin","Id":"LandscaperModel-Parks 0","CheckableValues":[)"
      R"({"_type":"CheckableValue, BrelvinCore","Value":0,"IsChecked":true,"IsTemporary":false,"IsLocked":false},)"
      R"({"_type":"CheckableValue, BrelvinCore","Value":10,"IsChecked":false,"IsTemporary":false,"IsLocked":true}]})");

  // IsChecked is left unset and is written as null, which keeps an undecided cone apart from one
  // set to false.
  brelvin::CreamConeBonusData cone;
  cone.Id = "CreamConeBonusModel-CreamCone 0";
  EXPECT_EQ(
      Written(cone),
      R"({"_type":"CreamConeBonusData, Brelvin","Id":"CreamConeBonusModel-CreamCone 0","IsChecked":null})");

  brelvin::TreatsBonusesData treats;
  treats.Id = "TreatsBonusesModel-Treats";
  treats.SelectedIndex = 2;
  treats.Strokes = {true, false, false};
  EXPECT_EQ(
      Written(treats),
      R"({"_type":"TreatsBonusesData, Brelvin","Id":"TreatsBonusesModel-Treats","SelectedIndex":2,"Strokes":[true,false,false]})");

  brelvin::PlanCardData card;
  card.Id = "PlanCardModel-Plan 1";
  card.MaxPoints = 8;
  card.MinPoints = 4;
  card.PlanSizes = {3, 6};
  card.ScoreStatus = 2;
  card.IsApproved = true;
  EXPECT_EQ(Written(card),
            R"({"_type":"PlanCardData, Brelvin","Id":"PlanCardModel-Plan 1","MaxPoints":8,"MinPoints":4,)"
            R"("PlanSizes":[3,6],"ScoreStatus":2,"IsApproved":true})");
  // Points chosen by hand come last, and only when there are some.
  brelvin::PlanCardData handScored = card;
  // An unset HandScore leaves the member out altogether instead of writing null, unlike the cone's
  // IsChecked above. A card without hand points therefore has the same text as before.
  handScored.HandScore = 12;
  EXPECT_EQ(Written(handScored),
            R"({"_type":"PlanCardData, Brelvin","Id":"PlanCardModel-Plan 1","MaxPoints":8,"MinPoints":4,)"
            R"("PlanSizes":[3,6],"ScoreStatus":2,"IsApproved":true,"HandScore":12})");

  // Each record reads back into what was written.
  for (const brelvin::IData* record :
       std::initializer_list<const brelvin::IData*>{&score, &parks, &cone, &treats, &card, &handScored})
    EXPECT_EQ(Written(*testing_support::TestRecords().Read(Json::parse(Written(*record)))), Written(*record));
}

// One row of the table below. The description also becomes part of the test's name, so two rows
// must not share one.
struct BadRecord {
  const char* what;
  const char* json;
};

class ScoringBadRecords : public testing::TestWithParam<BadRecord> {};

// The texts are all well-formed JSON, so parsing succeeds and the refusal has to come from reading
// the record. A parser error would be of another type and fail the test.
TEST_P(ScoringBadRecords, AreRefusedAsFormatErrors) {
  brelvin::RegisterScoringRecords(testing_support::TestRecords());
  EXPECT_THROW(testing_support::TestRecords().Read(Json::parse(GetParam().json)), brelvin::SaveFormatError);
}

// Several rows sit just past a limit: 4294967296 is 2 to the power of 32, trick choice 4 follows
// the valid 3, progress 3 follows the valid 2, and two strokes stand where three are stored. Keep
// the rest of a row valid when adding one, or the record may be refused for a different reason
// than the one described.
INSTANTIATE_TEST_SUITE_P(
    Table, ScoringBadRecords,
    testing::Values(
        BadRecord{"score not a number", R"({"_type":"SingleScoreData, Brelvin","Id":"a","Score":"3"})"},
        BadRecord{"score beyond 32 bits",
                  R"({"_type":"SingleScoreData, Brelvin","Id":"a","Score":4294967296})"},
        BadRecord{"no id", R"({"_type":"BulletData, Brelvin","IsUsed":true})"},
        BadRecord{"trick choice out of range",
                  R"({"_type":"TrickBonusData, Brelvin","Id":"a","SelectedIndex":4})"},
        BadRecord{"zombies past the path",
                  R"({"_type":"ZombieProgressData, Brelvin","Id":"a","Progress":3})"},
        BadRecord{"zombies backwards", R"({"_type":"ZombieProgressData, Brelvin","Id":"a","Progress":-1})"},
        BadRecord{
            "two strokes",
            R"({"_type":"TreatsBonusesData, Brelvin","Id":"a","SelectedIndex":0,"Strokes":[true,false]})"},
        BadRecord{
            "a park slot of another type",
            R"({"_type":"LandscaperData, Brelvin","Id":"a","CheckableValues":[{"_type":"FenceData, Brelvin"}]})"},
        BadRecord{"cone not a bool", R"({"_type":"CreamConeBonusData, Brelvin","Id":"a","IsChecked":1})"},
        BadRecord{
            "plan status unknown",
            R"({"_type":"PlanCardData, Brelvin","Id":"a","MaxPoints":8,"MinPoints":4,"PlanSizes":[3],"ScoreStatus":3,"IsApproved":false})"},
        BadRecord{
            "plan without sizes",
            R"({"_type":"PlanCardData, Brelvin","Id":"a","MaxPoints":8,"MinPoints":4,"PlanSizes":[],"ScoreStatus":0,"IsApproved":false})"},
        BadRecord{
            "hand points not a whole number",
            R"({"_type":"PlanCardData, Brelvin","Id":"a","MaxPoints":8,"MinPoints":4,"PlanSizes":[3],"ScoreStatus":0,"IsApproved":false,"HandScore":3.5})"},
        BadRecord{
            "plan of an empty estate",
            R"({"_type":"PlanCardData, Brelvin","Id":"a","MaxPoints":8,"MinPoints":4,"PlanSizes":[0],"ScoreStatus":0,"IsApproved":false})"}),
    [](const testing::TestParamInfo<BadRecord>& info) {
      // Test names cannot hold spaces, so characters other than letters and digits become
      // underscores: "no id" turns into "no_id". The cast is needed because isalnum is undefined
      // for negative char values.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
      return name;
    });

// Saving and loading the score tracks of a whole sheet through the save file.
class ScoringPersistence : public scoring_test::ScoringTest {
 protected:
  // The sheet is pointed at the temporary folder after the base set-up, so that SaveAll writes
  // where SaveText and Restarted look.
  void SetUp() override {
    ScoringTest::SetUp();
    player->SetDataFolder(folder);
  }
  void TearDown() override { ScoringTest::TearDown(); }
  // Stands in for a restart of the app: a second sheet is built in the same scene and loads what
  // the first one saved. The counter gives each such sheet its own object name. Settle runs before
  // the sheet is returned, so that work delayed by the load does not land in the middle of a test.
  // Scores are not recomputed here; tests that need it call ComputeAllScores themselves.
  brelvin::PlayerModel& Restarted() {
    auto& second = brelvin::BuildPlayerSheet(scene.CreateObject("Restarted " + std::to_string(restarts++)),
                                             sheet_test::Layout());
    second.SetDataFolder(folder);
    second.LoadAllData();
    Settle();
    return second;
  }
  // Looks a component up in the given sheet, where the fixture's Model looks in its own player.
  // The path must exist and hold a T, as neither result is checked before it is dereferenced.
  template <typename T>
  static T& On(brelvin::PlayerModel& sheet, const std::string& path) {
    return *sheet.GetObject().Find(path)->GetComponent<T>();
  }
  // Reads in binary mode, so positions found in the text match the bytes of the file. If the file
  // cannot be opened the result is an empty string.
  std::string SaveText() const {
    std::ifstream in(folder / "save.json", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Must stay declared before folder, which is initialised from it; members are initialised in
  // order of declaration.
  testing_support::TempFolder temp{"brelvin-scoring"};
  fs::path folder = temp.Path();
  int restarts = 0;
};

TEST_F(ScoringPersistence, ACompletedPlanKeepsItsPointsAfterARestart) {
  auto& plans = *player->Plans;
  plans.Cards[0]->Apply(brelvin::PlanCardValue(8, 4, {3, 6}));
  // The streets below hold estates of 3, 3 and 4 and of 6 and 5. The first plan finds its 3 and 6,
  // while this one has no estate of 2 and stays open.
  plans.Cards[1]->Apply(brelvin::PlanCardValue(6, 3, {2, 5}));
  Fill(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 5});
  Fill(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {5});
  plans.ComputeScore();
  // Set after the scoring pass, so the card is approved while its status remains None. The two are
  // stored separately and must come back separately.
  plans.Cards[1]->SetIsApproved(true);  // approved by hand, not completed
  ASSERT_EQ(plans.Score->Score(), 8);
  player->SaveAll();

  auto& second = Restarted();
  auto& restored = *second.Plans;
  EXPECT_EQ(restored.Cards[0]->ScoreStatus(), PlanScoreStatus::Max);
  // The plan record has no member for earned points. The saved status Max together with MaxPoints
  // 8 accounts for the 8, before any recomputation has run.
  EXPECT_EQ(restored.Cards[0]->Score->Score(), 8);
  EXPECT_EQ(restored.Cards[0]->PlanSizes().ToVector(), (std::vector<int>{3, 6}));
  EXPECT_TRUE(restored.Cards[1]->IsApproved());
  EXPECT_EQ(restored.Cards[1]->ScoreStatus(), PlanScoreStatus::None);
  EXPECT_EQ(restored.Cards[1]->MaxPoints(), 6);
  // The estates stay spent, and the next recomputation keeps the points.
  second.ComputeAllScores();
  EXPECT_EQ(restored.Score->Score(), 8);
  EXPECT_EQ(restored.Cards[0]->ScoreStatus(), PlanScoreStatus::Max);
}

TEST_F(ScoringPersistence, PointsChosenByHandStandAndOnlyTheirPlanSavesThem) {
  auto& plans = *player->Plans;
  plans.Cards[0]->Apply(brelvin::PlanCardValue(8, 4, {3, 6}));
  plans.Cards[1]->Apply(brelvin::PlanCardValue(6, 3, {2, 5}));
  Fill(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 5});
  Fill(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {5});
  player->SaveAll();
  const std::string before = SaveText();
  ASSERT_EQ(before.find("HandScore"), std::string::npos) << "a sheet without hand points writes what it did";

  // The first plan is met by the streets but scored by hand; the second is not met and scored by hand.
  plans.Cards[0]->Score->SetValue(5);
  plans.Cards[1]->Score->SetValue(11);
  plans.ComputeScore();
  EXPECT_EQ(plans.Cards[0]->Score->Score(), 5);
  EXPECT_EQ(plans.Cards[0]->ScoreStatus(), PlanScoreStatus::None) << "a hand-scored plan is not examined";
  EXPECT_EQ(plans.Cards[1]->Score->Score(), 11);
  // Hand points enter the total although neither plan is completed: 5 + 11 = 16.
  EXPECT_EQ(plans.Score->Score(), 16);
  player->SaveAll();

  auto& second = Restarted();
  auto& restored = *second.Plans;
  second.ComputeAllScores();
  EXPECT_EQ(restored.Cards[0]->Score->Score(), 5);
  EXPECT_EQ(restored.Cards[1]->Score->Score(), 11);
  // The flag has to survive along with the number. Without it the next recomputation would treat
  // the plan as an ordinary one.
  EXPECT_TRUE(restored.Cards[1]->Score->IsChosenByHand());
  // 0 hands a plan back: the streets complete the first; a completed plan's points come back after a 0.
  restored.Cards[0]->Score->SetValue(0);
  restored.ComputeScore();
  EXPECT_EQ(restored.Cards[0]->ScoreStatus(), PlanScoreStatus::Max);
  EXPECT_EQ(restored.Cards[0]->Score->Score(), 8);
  // The plan is completed by now, so setting 0 again takes nothing away: the recomputation brings
  // back the 8 that goes with the status Max.
  restored.Cards[0]->Score->SetValue(0);
  restored.ComputeScore();
  EXPECT_EQ(restored.Cards[0]->Score->Score(), 8);
  // This plan was never completed, so with its hand points gone nothing is left to score, and the
  // total drops to the 8 of the first plan.
  restored.Cards[1]->Score->SetValue(0);
  restored.ComputeScore();
  EXPECT_EQ(restored.Cards[1]->Score->Score(), 0);
  EXPECT_EQ(restored.Score->Score(), 8);

  // A new game forgets the hand points.
  restored.Cards[1]->Score->SetValue(4);
  second.ResetAllData();
  EXPECT_FALSE(restored.Cards[1]->Score->IsChosenByHand());
}

TEST_F(ScoringPersistence, TheTracksComeBackAfterARestart) {
  // The map is chosen before the tracks are filled in, because the trick and treat scores are
  // active on Halloween. The selection is saved too, and the restored switches depend on it.
  SelectMap(brelvin::MapType::Halloween);
  Model<brelvin::LandscaperModel>("Parks/Parks 1").Add();
  Model<brelvin::RealEstateTypeModel>("RealEstate/RealEstate 4").Add();
  player->TempAgency->Add();
  player->TempAgency->ScoreChecks->SetSelectedIndex(2);
  player->Refusal->Add();
  Model<brelvin::BulletModel>("Bullets/Bullet 3").SetIsUsed(true);
  // False is a decision, unlike the unset state of a new cone, so it shows that the stored value
  // is read back.
  Model<brelvin::CreamConeBonusModel>("IceCream/IceCream 2/CreamCone 2").SetIsChecked(false);
  Model<brelvin::TricksBonusModel>("TricksBonuses/Trick 1").SetSelectedIndex(3);
  auto& treats = Model<brelvin::TreatsBonusesModel>("Treats");
  // The stroke and the selection go to different entries on purpose, as selecting an entry removes
  // its own stroke.
  treats.SetStroke(0, true);
  treats.SetSelectedIndex(1);
  Model<brelvin::ZombieProgressModel>("Zombies/Zombies Right").SetProgress(1);
  Box("Bunkers/Bunker 2").Check();
  // The total is a delayed sum, so it may be read only after ScoreAll has let the quiet period
  // pass.
  ScoreAll();
  const int total = Total().Score();
  player->SaveAll();

  auto& second = Restarted();
  EXPECT_EQ(On<brelvin::LandscaperModel>(second, "Parks/Parks 1").StreetValue(), 2);
  // No RealEstateTypeData record is written to the file, as the next test checks, so this value
  // does not rest on one.
  EXPECT_EQ(On<brelvin::RealEstateTypeModel>(second, "RealEstate/RealEstate 4").CurrentValue(), 5);
  EXPECT_EQ(second.TempAgency->TempsHiredKey(), 1);
  EXPECT_EQ(second.TempAgency->ScoreChecks->SelectedIndex(), 2);
  EXPECT_EQ(second.Refusal->RefusalCount(), 1);
  EXPECT_TRUE(On<brelvin::BulletModel>(second, "Bullets/Bullet 3").IsUsed());
  // Comparing the optional with false also fails when it is unset, so this tells a struck cone
  // from an undecided one.
  EXPECT_EQ(On<brelvin::CreamConeBonusModel>(second, "IceCream/IceCream 2/CreamCone 2").IsChecked(), false);
  EXPECT_EQ(On<brelvin::TricksBonusModel>(second, "TricksBonuses/Trick 1").SelectedIndex(), 3);
  auto& restoredTreats = On<brelvin::TreatsBonusesModel>(second, "Treats");
  EXPECT_EQ(restoredTreats.SelectedIndex(), 1);
  EXPECT_TRUE(restoredTreats.GetStroke(0));
  EXPECT_EQ(On<brelvin::ZombieProgressModel>(second, "Zombies/Zombies Right").Progress(), 1);
  EXPECT_TRUE(On<brelvin::CheckableModel>(second, "Bunkers/Bunker 2").IsChecked());
  // The map switches follow the restored map selection, and the total adds up the same.
  EXPECT_TRUE(On<brelvin::TricksBonusModel>(second, "TricksBonuses/Trick 1").IsActive());
  // The same steps as ScoreAll, but on the restored sheet: recompute, then wait out the delay of
  // the sums before comparing totals.
  second.ComputeAllScores();
  Advance(0.5, 0.05);
  EXPECT_EQ(On<brelvin::SumScoreModel>(second, "Total").Score(), total);
}

TEST_F(ScoringPersistence, EveryPersistentIdIsUniqueAndRealEstateTypesNeverReachTheFile) {
  std::set<std::string> ids;
  for (brelvin::IPersistent* model : player->CollectPersistentModels()) {
    const auto id = model->PersistentId();
    // A model may have no id or an empty one, which means it is not saved under an id. Such models
    // are skipped, or the empty ids would collide with each other.
    if (id && !id->empty()) {
      EXPECT_TRUE(ids.insert(*id).second) << *id << " is used twice";
    }
  }
  // Confirms that the walk above did reach the models of the sheet, since an empty collection
  // would pass the uniqueness check.
  EXPECT_TRUE(ids.count("PlanCardModel-Plan 1"));
  EXPECT_TRUE(ids.count("SingleScoreModel-Total") == 0) << "the total is recomputed, never saved";
  player->SaveAll();
  const std::string text = SaveText();
  EXPECT_EQ(text.find("RealEstateTypeData"), std::string::npos);
  EXPECT_NE(text.find("PlanCardData, Brelvin"), std::string::npos);
  // The model can still produce a record with an id when asked directly; it is the save of the
  // sheet that leaves it out.
  EXPECT_EQ(Model<brelvin::RealEstateTypeModel>("RealEstate/RealEstate 2").SaveTo().Id,
            "RealEstateTypeModel-RealEstate 2");
}

TEST_F(ScoringPersistence, AParkRecordOfAnotherLengthSetsTheFileAside) {
  testing_support::LogCapture log;
  // Gives the saved park a value other than 0, so that the 0 expected at the end shows that the
  // record was not applied.
  Model<brelvin::LandscaperModel>("Parks/Parks 0").Add();
  player->SaveAll();
  std::string text = SaveText();
  // The text must equal the written form exactly, because it is searched for in the file. The
  // first match is taken, which is the last slot of the top street's parks.
  const std::string slot =
      R"({"_type":"CheckableValue, BrelvinCore","Value":10,"IsChecked":false,"IsTemporary":false,"IsLocked":true})";
  const auto at = text.find(slot);
  ASSERT_NE(at, std::string::npos);
  text.insert(at + slot.size(), "," + slot);  // the top street's parks get a fifth slot
  { std::ofstream(folder / "save.json", std::ios::binary | std::ios::trunc) << text; }
  // The backup is deleted as well, so that no good copy is left from which the sheet could be
  // filled. Removing a file that does not exist is not an error here.
  fs::remove(folder / "save.json.bak");

  auto& second = brelvin::BuildPlayerSheet(scene.CreateObject("Other"), sheet_test::Layout());
  second.SetDataFolder(folder);
  second.LoadAllData();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "An error occured while loading data"));
  // The park keeps its own four slots instead of growing to the five of the edited record.
  EXPECT_EQ(On<brelvin::LandscaperModel>(second, "Parks/Parks 0").Values().Count(), 4u);
  EXPECT_EQ(On<brelvin::LandscaperModel>(second, "Parks/Parks 0").StreetValue(), 0)
      << "nothing of the file was loaded";
}

}  // namespace
