// A finished standard sheet, filled as the scoring tests fill it, read off the open board: every row's
// rendered number and the total are the scores those tests work out by hand from the printed values.
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlanCardValue.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "tests/game/scoreviews/ScoreBoardFixture.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace {

using scoreviews_test::ScoreBoardScene;

brelvin::LocationModel& House(ScoreBoardScene& s, int row, int index) {
  return *s.player->Locations->Rows[static_cast<std::size_t>(row)]->GetLocation(index);
}

void Fill(ScoreBoardScene& s, int row, std::initializer_list<int> numbers,
          std::initializer_list<int> fencesAfter) {
  int i = 0;
  for (int n : numbers) House(s, row, i++).SetStreetNumber(n);
  for (int f : fencesAfter) House(s, row, f).Fence()->SetIsSet(true);
}

// The standard sheet of the scoring tests' finished-sheet case.
void PlayStandardSheet(ScoreBoardScene& s) {
  Fill(s, 0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 5});
  House(s, 0, 2).SetIsPoolValid(true);
  House(s, 0, 6).SetIsPoolValid(true);
  Fill(s, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 5});
  House(s, 1, 3).SetIsPoolValid(true);
  Fill(s, 2, {0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10}, {1, 5, 8});
  House(s, 2, 8).SetIsBis(true);
  House(s, 2, 10).SetIsPoolValid(true);

  auto& cards = s.player->Plans->Cards;
  cards[0]->Apply(brelvin::PlanCardValue(8, 4, {3, 3, 3}));
  cards[1]->Apply(brelvin::PlanCardValue(13, 7, {1, 4, 5}));
  cards[2]->Apply(brelvin::PlanCardValue(6, 3, {2, 5}));
  auto agent = [&](int size, int times) {
    for (int i = 0; i < times; ++i)
      s.Model<brelvin::RealEstateTypeModel>("RealEstate/RealEstate " + std::to_string(size)).Add();
  };
  agent(3, 2);
  agent(4, 6);
  agent(5, 1);
  auto parks = [&](int row, int times) {
    for (int i = 0; i < times; ++i)
      s.Model<brelvin::LandscaperModel>("Parks/Parks " + std::to_string(row)).Add();
  };
  parks(0, 2);
  parks(1, 4);
  parks(2, 1);
  for (int i = 0; i < 5; ++i) s.player->TempAgency->Add();
  s.player->TempAgency->ScoreChecks->SetSelectedIndex(1);
  s.player->Refusal->Add();
  s.player->Refusal->Add();
  // The game end: the ranking, then the board opens.
  s.player->ComputeEndGame({s.player});
}

TEST(ScoreBoardEndToEnd, AFinishedStandardSheetReadsOffTheOpenBoard) {
  for (const char* language : {"en", "fr"}) {
    SCOPED_TRACE(language);
    ScoreBoardScene s({800, 450}, language, {800, 450});
    s.app->Advance(1);
    PlayStandardSheet(s);
    s.app->Advance(1);
    s.OpenByPress();
    s.app->Advance(0.5);  // the total adds up 0.2 s after its scores settle

    const std::vector<std::pair<std::string, std::string>> rows = {
        {"Row Plans", "27"},     {"Row Estates 1", "1"},  {"Row Estates 2", "2"}, {"Row Estates 3", "20"},
        {"Row Estates 4", "16"}, {"Row Estates 5", "12"}, {"Row Estates 6", "0"}, {"Row Parks", "20"},
        {"Row Pools", "13"},     {"Row TempAgency", "4"}, {"Row Bis", "-1"},      {"Row Refusals", "-3"},
        {"Row Roundabouts", "0"}};
    for (const auto& [row, text] : rows) {
      SCOPED_TRACE(row);
      EXPECT_TRUE(s.app->Find(s.Row(row)).ActiveInHierarchy());
      EXPECT_EQ(s.TextAt(s.Row(row) + "/Score"), text);
    }
    EXPECT_EQ(s.TextAt(s.TotalRow() + "/Score"), "111");
    s.app->RenderToPng(testing_support::HeadlessApp::ArtifactPath(
        std::string("score-board-finished-standard-") + language + ".png"));
  }
}

}  // namespace
