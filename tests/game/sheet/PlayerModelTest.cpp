#include "game/scoring/RoundaboutModel.h"
#include "game/scoring/ScoreModelBase.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/sheet/IScoreHolder.h"
#include "tests/game/sheet/SheetFixture.h"

#include <gmock/gmock.h>

namespace {

struct CountingHolder : engine::Component, brelvin::IScoreHolder {
  explicit CountingHolder(std::vector<std::string>& calls) : calls(calls) {}
  void ComputeScore() override { calls.push_back(GetObject().Name()); }
  std::vector<std::string>& calls;
};

class PlayerModelTest : public sheet_test::SheetTest {};

TEST_F(PlayerModelTest, ComputeAllScoresReachesTheHoldersOnTheShownSheetInTreeOrder) {
  std::vector<std::string> calls;
  engine::Object& shown = player->GetObject().AddChild("Shown track");
  shown.AddComponent<CountingHolder>(calls);
  shown.AddChild("Nested track").AddComponent<CountingHolder>(calls);
  engine::Object& hidden = player->GetObject().AddChild("Hidden track");
  hidden.AddComponent<CountingHolder>(calls);
  hidden.SetActive(false);
  player->GetObject().AddChild("Last track").AddComponent<CountingHolder>(calls);

  House(0, 1).SetIsRoundabout(true);
  player->ComputeAllScores();
  EXPECT_THAT(calls, testing::ElementsAre("Shown track", "Nested track", "Last track"));
  // The sheet's own holder ran too: the roundabout track shows its one roundabout.
  auto* roundabouts = player->GetObject().Find("Roundabouts")->GetComponent<brelvin::RoundaboutModel>();
  ASSERT_NE(roundabouts->Score, nullptr);
  EXPECT_EQ(roundabouts->Score->Score(), -3);
}

TEST_F(PlayerModelTest, TheEndOfTheGameRanksThePlayerThroughTheTempAgency) {
  ASSERT_NE(player->TempAgency, nullptr);
  ASSERT_NE(player->TempAgency->Score, nullptr);
  player->TempAgency->Score->SetScore(0);
  player->ComputeEndGame({player});
  EXPECT_EQ(player->TempAgency->Score->Score(), 7);  // alone, the player ranks first
}

TEST_F(PlayerModelTest, TheScoreTracksHangBelowThePlayerAndAreReachable) {
  EXPECT_NE(player->Plans, nullptr);
  EXPECT_NE(player->Refusal, nullptr);
  EXPECT_NE(player->Pool, nullptr);
  EXPECT_NE(player->TricksBonuses, nullptr);
  EXPECT_NE(player->GameInfo, nullptr);
  EXPECT_EQ(player->Locations,
            player->GetObject().Find("Locations")->GetComponent<brelvin::LocationsModel>());
}

}  // namespace
