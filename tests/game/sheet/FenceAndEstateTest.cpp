/*
 * Tests how set fences cut a street into segments and how a claim, the mark on the estate parts,
 * follows them. Claiming one part spreads to the nearest boundary on each side, and opening a
 * boundary wipes the claims of the segments it joins. Other tests cover which writes are
 * announced, what a new game resets and how roundabouts are scored. The models are linked, so a
 * write to one house or fence can change its neighbours before the next line reads them.
 */
#include "core/models/CheckableModel.h"
#include "game/scoring/RoundaboutModel.h"
#include "game/scoring/SingleScoreModel.h"
#include "tests/game/sheet/SheetFixture.h"

#include <gmock/gmock.h>

namespace {

using sheet_test::Names;

class FenceAndEstateTest : public sheet_test::SheetTest {
 protected:
  // Both ends are included, so Marks(1, 0, 6) returns seven flags; the expected vector must have
  // the same length.
  std::vector<bool> Marks(int row, int from, int to) {
    std::vector<bool> out;
    for (int i = from; i <= to; ++i) out.push_back(Part(row, i).IsSet());
    return out;
  }
};

TEST_F(FenceAndEstateTest, AFenceNeverSeparatesANumberFromItsBisCopy) {
  Write(0, {-1, -1, 7});
  // Fence 2 lies between houses 2 and 3. Starting from allowed shows that the refusal below comes
  // from writing the second 7.
  Fence(0, 2).SetIsAllowed(true);
  House(0, 3).SetStreetNumber(7);
  EXPECT_FALSE(Fence(0, 2).IsAllowed());
  House(0, 3).SetStreetNumber(-1);
  EXPECT_TRUE(Fence(0, 2).IsAllowed());
}

TEST_F(FenceAndEstateTest, MarkingOnePartMarksItsWholeSegment) {
  Write(1, {1, 2, 3, 4, 5, 6, 7});
  Fence(1, 1).SetIsSet(true);
  Fence(1, 5).SetIsSet(true);  // segment: houses 2 to 5
  // Judges the fences before the claim exists, so the refusals checked below come from the claim
  // itself.
  for (int i = 0; i < 7; ++i) Fence(1, i).ComputeIsAllowed();
  // Selector index 1 means set, so this claims the part as SetIsSet(true) would.
  Part(1, 3).SetSelectedIndex(1);
  EXPECT_EQ(Marks(1, 0, 6), (std::vector<bool>{false, false, true, true, true, true, false}));
  // Fences 2 to 4 lie inside the claimed houses 2 to 5 and would cut the estate; its boundaries, 1
  // and 5, stay allowed.
  EXPECT_FALSE(Fence(1, 2).IsAllowed());
  EXPECT_FALSE(Fence(1, 3).IsAllowed());
  EXPECT_FALSE(Fence(1, 4).IsAllowed());
  EXPECT_TRUE(Fence(1, 1).IsAllowed());
  EXPECT_TRUE(Fence(1, 5).IsAllowed());
}

TEST_F(FenceAndEstateTest, OpeningABoundaryOfAClaimedSegmentClearsTheMergedSegment) {
  Write(1, {1, 2, 3, 4, 5, 6, 7});
  Fence(1, 1).SetIsSet(true);
  Fence(1, 5).SetIsSet(true);
  Part(1, 3).SetIsSet(true);
  Part(1, 6).SetIsSet(true);  // houses 6 to the street's end
  // Index 0 opens the fence between the two claimed segments. Both lose their claim, although each
  // was claimed on its own.
  Fence(1, 5).SetSelectedIndex(0);
  EXPECT_EQ(Marks(1, 0, 10), std::vector<bool>(11, false));
}

// Rewriting a mark a fence already has merges no segments: the claim around it stays. A load and every zombie
// advance write unchanged marks like this on the houses they touch.
TEST_F(FenceAndEstateTest, RewritingAnOpenFenceKeepsTheClaimAroundIt) {
  Write(1, {1, 2, 3, 4, 5});
  Fence(1, 4).SetIsSet(true);
  // Fence 4 is the one boundary so far, so the claim covers houses 0 to 4.
  Part(1, 2).SetIsSet(true);
  Fence(1, 1).SetSelectedIndex(0);
  Fence(1, 2).SetIsSet(false);
  Fence(1, 3).SetIsRoundabout(false);
  House(1, 2).SetIsInfested(false);
  House(1, 3).SetIsRoundabout(false);
  EXPECT_EQ(Marks(1, 0, 5), (std::vector<bool>{true, true, true, true, true, false}));
  // Opening the boundary still merges, and the merged segment loses its claim.
  Fence(1, 4).SetIsSet(false);
  EXPECT_EQ(Marks(1, 0, 5), std::vector<bool>(6, false));
}

TEST_F(FenceAndEstateTest, SelectorWritesAreAnnouncedEvenWithoutAChange) {
  Names fence(Fence(0, 0)), part(Part(0, 0));
  Fence(0, 0).SetIsSet(false);
  Part(0, 0).SetIsSet(false);
  EXPECT_THAT(fence.items, testing::Contains("SelectedIndex"));
  // IsSet is raised on a real change, whereas SelectedIndex is raised even when the same value is
  // written.
  EXPECT_EQ(fence.Count("IsSet"), 0);
  EXPECT_GE(part.Count("SelectedIndex"), 1);
  EXPECT_EQ(part.Count("IsSet"), 0);
  // An index above 1 counts as set and reads back as 1.
  Fence(0, 0).SetSelectedIndex(3);
  EXPECT_TRUE(Fence(0, 0).IsSet());
  EXPECT_EQ(Fence(0, 0).SelectedIndex(), 1);
}

TEST_F(FenceAndEstateTest, ANewGameOpensAndAllowsEveryFenceAndClearsEveryClaim) {
  Write(2, {1, 2, 3});
  Fence(2, 2).SetIsSet(true);
  // Each kind of mark is put on the street first, so that the reset has something to undo.
  Fence(2, 2).SetIsTemporary(true);
  Part(2, 1).SetIsSet(true);
  Fence(2, 7).SetIsInfested(true);
  Fence(2, 8).SetIsAllowed(false);
  player->ResetAllData();
  for (const brelvin::LocationModel* house : Street(2).Locations) {
    EXPECT_FALSE(house->Fence()->IsSetOrRoundaboutOrInfested());
    EXPECT_FALSE(house->Fence()->IsTemporary());
    EXPECT_TRUE(house->Fence()->IsAllowed());
    EXPECT_FALSE(house->HousingEstatePart()->IsSet());
  }
}

class RoundaboutScoreTest : public sheet_test::SheetTest {
 protected:
  // The base SetUp must run first, because it provides the player used here.
  void SetUp() override {
    SheetTest::SetUp();
    roundabouts = player->GetObject().Find("Roundabouts")->GetComponent<brelvin::RoundaboutModel>();
    // ComputeScore needs a score model to write to, so one is added when the fixture has not
    // linked any.
    if (!roundabouts->Score) {
      auto& own =
          player->GetObject().AddChild("Test roundabout score").AddComponent<brelvin::SingleScoreModel>();
      roundabouts->Score = &own;
    }
  }
  brelvin::RoundaboutModel* roundabouts = nullptr;
};

TEST_F(RoundaboutScoreTest, IsWorthTheFirstBoxLeftUnticked) {
  struct Case {
    std::vector<std::pair<int, int>> houses;
    int score;
  };
  // The printed boxes are 0, -3 and -8.
  for (const Case& c : {Case{{}, 0}, Case{{{0, 2}}, -3}, Case{{{0, 2}, {2, 9}}, -8}}) {
    // The cases share one player, so roundabouts from the case before must be removed first.
    player->ResetAllData();
    for (auto [row, index] : c.houses) House(row, index).SetIsRoundabout(true);
    // Each roundabout ticks one box from the left: with one, box 0 is ticked and -3 is the first
    // left; with two, it is -8.
    roundabouts->ComputeScore();
    EXPECT_EQ(roundabouts->Score->Score(), c.score) << c.houses.size() << " roundabouts";
  }
  // Every box ticked: worth nothing.
  House(1, 5).SetIsRoundabout(true);
  // Nothing was reset after the last case, so this is the third roundabout and it ticks the -8
  // box, index 2.
  roundabouts->ComputeScore();
  EXPECT_EQ(roundabouts->Score->Score(), 0);
  EXPECT_TRUE(roundabouts->Checks[2]->IsChecked());
}

}  // namespace
