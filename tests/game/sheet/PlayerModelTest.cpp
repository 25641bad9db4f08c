/*
 * Runs a fully built player sheet through ComputeAllScores and ComputeEndGame and checks which
 * score holders are reached, and in what order. CountingHolder components hang in the live object
 * tree beside the sheet's own holders; each ComputeScore call appends the object's name to a
 * vector owned by the test, so that vector is the trace the tests compare. SheetTest builds a new
 * sheet for each test, so changes to the tree do not leak from one test into the next.
 */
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
  // Refers to a local of the test body, which is gone before the fixture's scene is, so no scores
  // may be computed after the body ends.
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

  // Gives one of the sheet's own holders something to write: with one roundabout the track moves
  // from 0 to -3.
  House(0, 1).SetIsRoundabout(true);
  player->ComputeAllScores();
  EXPECT_THAT(calls, testing::ElementsAre("Shown track", "Nested track", "Last track"));
  // The sheet's own holder ran too: the roundabout track shows its one roundabout.
  auto* roundabouts = player->GetObject().Find("Roundabouts")->GetComponent<brelvin::RoundaboutModel>();
  ASSERT_NE(roundabouts->Score, nullptr);
  EXPECT_EQ(roundabouts->Score->Score(), -3);
}

// The holders are found once and kept; what the kept list answers must follow every change a search of
// the tree would see: shown and hidden, added, destroyed, moved, reordered.
TEST_F(PlayerModelTest, ComputeAllScoresKeepsItsHoldersAndFollowsEveryChangeOfTheTree) {
  std::vector<std::string> calls;
  engine::Object& root = player->GetObject();
  // Clears first, so each result covers one pass, and returns a copy that the next clear leaves
  // alone.
  auto run = [&] {
    calls.clear();
    player->ComputeAllScores();
    return calls;
  };
  engine::Object& a = root.AddChild("A");
  a.AddComponent<CountingHolder>(calls);
  engine::Object& b = root.AddChild("B");
  b.AddComponent<CountingHolder>(calls);
  EXPECT_THAT(run(), testing::ElementsAre("A", "B"));
  EXPECT_THAT(run(), testing::ElementsAre("A", "B"));

  b.SetActive(false);
  EXPECT_THAT(run(), testing::ElementsAre("A"));
  b.SetActive(true);
  EXPECT_THAT(run(), testing::ElementsAre("A", "B"));

  engine::Object& c = a.AddChild("C");  // added below a holder that was already found
  auto& holderOfC = c.AddComponent<CountingHolder>(calls);
  EXPECT_THAT(run(), testing::ElementsAre("A", "C", "B"));

  // C stays below A, so moving B to the front turns A, C, B into B, A, C.
  b.SetSiblingIndex(0);
  EXPECT_THAT(run(), testing::ElementsAre("B", "A", "C"));
  c.SetParent(&b);
  EXPECT_THAT(run(), testing::ElementsAre("B", "C", "A"));

  holderOfC.SetEnabled(false);  // a disabled holder is still counted, as the search counts it
  EXPECT_THAT(run(), testing::ElementsAre("B", "C", "A"));
  // The holder must drop out at once, before FlushDestroyed frees it; the same goes for the whole
  // object A below.
  scene.Destroy(holderOfC);
  EXPECT_THAT(run(), testing::ElementsAre("B", "A"));
  scene.Destroy(a);
  EXPECT_THAT(run(), testing::ElementsAre("B"));
  scene.FlushDestroyed();
  EXPECT_THAT(run(), testing::ElementsAre("B"));
  // Holders count per component, not per object, so B now appears twice.
  b.AddComponent<CountingHolder>(calls);
  EXPECT_THAT(run(), testing::ElementsAre("B", "B"));
}

TEST_F(PlayerModelTest, TheEndOfTheGameRanksThePlayerThroughTheTempAgency) {
  ASSERT_NE(player->TempAgency, nullptr);
  ASSERT_NE(player->TempAgency->Score, nullptr);
  // Starts from 0 so that the 7 can come from ComputeEndGame alone.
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
