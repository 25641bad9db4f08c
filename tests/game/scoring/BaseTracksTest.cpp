/*
 * Exercises the tracks of a player's sheet: parks, pools, bis, temps, refusals, real estate and
 * roundabouts. Many of them are ladders, where ticks move along a row of boxes and the first
 * unticked box gives the value, with a locked last box that ordinary adding leaves free. The usual
 * path is to change houses or boxes through the models, call the track's compute method, then read
 * the separate score object; parks' street value and the temp agency's selection show their result
 * without that call. Other tests record notifications while time is advanced by hand, or pass
 * records through saving and loading. The last test loads extreme values to pin down the wrapping
 * arithmetic.
 */
#include "core/models/CheckableModelArrayOps.h"
#include "core/persistence/CheckableData.h"
#include "game/scoring/BisScoreModel.h"
#include "game/scoring/BunkerScoreModel.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/LandscaperScoreModel.h"
#include "game/scoring/PlanCardData.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/PoolScoreModel.h"
#include "game/scoring/RealEstateCheckModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/sheet/LocationModel.h"
#include "tests/game/scoring/ScoringFixture.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

using brelvin::CheckableValue;
using brelvin::LandscaperModel;
using brelvin::MapType;
using brelvin::RealEstateTypeModel;
using scoring_test::Advance;
using scoring_test::Names;

// A row's ticks as text: x ticked, t provisional, L locked and free, . free.
template <typename Row>
std::string Draw(const Row& row) {
  std::string s;
  for (const auto* box : row) {
    const CheckableValue& v = box->CheckableValue();
    // The order of the tests matters: a provisional box shows t whatever its other flags say, and
    // a locked box that has been ticked shows x, so L means locked and still free.
    s += v.IsTemporary ? 't' : v.IsChecked ? 'x' : v.IsLocked ? 'L' : '.';
  }
  return s;
}
// Park streets keep their values directly in one array, while the other tracks hold a model per
// box. For such an array overload resolution prefers this non-template function to the template
// above.
std::string Draw(const brelvin::CheckableValueArray& row) {
  std::string s;
  for (const CheckableValue& v : row) s += v.IsTemporary ? 't' : v.IsChecked ? 'x' : v.IsLocked ? 'L' : '.';
  return s;
}

class BaseTracks : public scoring_test::ScoringTest {
 protected:
  LandscaperModel& Parks(int row) const {
    return Model<LandscaperModel>("Parks/Parks " + std::to_string(row));
  }
  RealEstateTypeModel& RealEstate(int size) const {
    return Model<RealEstateTypeModel>("RealEstate/RealEstate " + std::to_string(size));
  }
  // Writes the number alone. Pool validity, bis and roundabout marks are separate setters, so a
  // test that needs them must set them itself.
  void NumberHouse(int row, int index, int number) const { House(row, index).SetStreetNumber(number); }
};

// --- parks

TEST_F(BaseTracks, AParkLadderIsWorthItsFirstUntickedSlotAndKeepsItsLockedTop) {
  LandscaperModel& parks = Parks(0);  // 0, 2, 4, 10 (locked)
  EXPECT_EQ(parks.StreetValue(), 0);
  parks.Add();
  parks.Add();
  // Two ticks leave the third slot as the first free one, hence 4. The fourth Add below finds only
  // the locked slot left and changes nothing, which keeps 10 as the top value.
  EXPECT_EQ(parks.StreetValue(), 4);
  parks.Add();
  parks.Add();
  EXPECT_EQ(Draw(parks.Values()), "xxxL");
  EXPECT_EQ(parks.StreetValue(), 10);

  // Ticked to the end (the count ignores locks), the ladder is worth 0.
  brelvin::CheckCount(parks.Values(), 4);
  EXPECT_EQ(parks.StreetValue(), 0);
}

TEST_F(BaseTracks, RemovingAParkUnticksTheLastOfTheLeadingRun) {
  LandscaperModel& parks = Parks(1);  // 0, 2, 4, 6, 14 (locked)
  auto& values = parks.Values();
  // Ticks slots 0 and 2 directly to leave a gap that Add would not produce. The leading run is
  // then slot 0 alone, so Remove clears that one and not the later tick at 2.
  values.Set(0, values[0].WithIsChecked(true));
  values.Set(2, values[2].WithIsChecked(true));
  parks.Remove();
  EXPECT_EQ(Draw(values), "..x.L");
  parks.Remove();
  EXPECT_EQ(Draw(values), "..x.L") << "nothing to remove while the first slot is free";
}

TEST_F(BaseTracks, TheParksScoreAddsTheThreeStreets) {
  Parks(0).Add();                              // 2
  // Three ticks reach the fourth slot, worth 6. On the six-slot street below, nine calls tick five
  // slots and then stop at the locked one, worth 18.
  for (int i = 0; i < 3; ++i) Parks(1).Add();  // 6
  for (int i = 0; i < 9; ++i) Parks(2).Add();  // full: 18
  Model<brelvin::LandscaperScoreModel>("Parks").ComputeScore();
  EXPECT_EQ(Score("Parks").Score(), 2 + 6 + 18);
}

TEST_F(BaseTracks, AProvisionalParkCountsAsTickedUntilItIsConfirmedOrDropped) {
  LandscaperModel& parks = Parks(0);
  parks.Add();
  Names names(parks);
  parks.SelectFirstUnchecked();
  // A second selection adds no second provisional park. Slot 1 stays the only t, and since it
  // counts as ticked, the street reads slot 2, worth 4.
  parks.SelectFirstUnchecked();
  EXPECT_EQ(Draw(parks.Values()), "xt.L");
  EXPECT_EQ(parks.StreetValue(), 4);
  EXPECT_GE(names.Count("OnCollectionChanged"), 2);

  parks.ResetTemp();
  EXPECT_EQ(Draw(parks.Values()), "x..L");
  // The same slot is chosen again after the reset, this time to be confirmed: ValidateTemp turns t
  // into x, where ResetTemp turned it back into a free slot.
  parks.SelectFirstUnchecked();
  parks.ValidateTemp();
  EXPECT_EQ(Draw(parks.Values()), "xx.L");

  // A street whose only free slot is locked gets no provisional park.
  parks.Add();
  parks.SelectFirstUnchecked();
  EXPECT_EQ(Draw(parks.Values()), "xxxL");
}

TEST_F(BaseTracks, AParkRecordReplacesTheSlotsAndDropsAnUnfinishedTurnsPark) {
  LandscaperModel& parks = Parks(0);
  parks.Add();
  parks.SelectFirstUnchecked();
  // Saved while slot 1 is provisional, so that the load below can show the record bringing back
  // the real tick in slot 0 and not the provisional one.
  auto record = std::static_pointer_cast<brelvin::LandscaperData>(parks.SaveTo());
  EXPECT_EQ(record->Id, "LandscaperModel-Parks 0");

  parks.ResetData();
  EXPECT_EQ(Draw(parks.Values()), ".t.L") << "a new game unticks, nothing more";
  parks.ResetTemp();
  // Recording starts after both resets, so the list holds the load's own notification and nothing
  // else: one LoadFrom, with no collection change per slot.
  Names names(parks);
  parks.LoadFrom(static_cast<const brelvin::IData&>(*record));
  EXPECT_EQ(Draw(parks.Values()), "x..L");
  EXPECT_EQ(names.items, std::vector<std::string>{"LoadFrom"});
  // The array is still followed after the load.
  parks.Add();
  EXPECT_EQ(names.Count("OnCollectionChanged"), 1);

  // One value for a street of four slots. The record's length must match the ladder, and a
  // mismatch is refused with an exception.
  brelvin::LandscaperData shorter;
  shorter.Id = record->Id;
  shorter.CheckableValues = {CheckableValue{0, true, false, false}};
  EXPECT_THROW(parks.CheckRecord(shorter), std::invalid_argument);
}

// --- pools

TEST_F(BaseTracks, PoolsTickOneBoxPerValidPoolPlusTheChosenTrickPools) {
  // Pool spots on the top street at positions 2, 6, 7; on the middle one at 0, 3, 7.
  for (auto [row, index] : {std::pair{0, 2}, {0, 6}, {0, 7}, {1, 0}}) {
    NumberHouse(row, index, index + 1);
    House(row, index).SetIsPoolValid(true);
  }
  NumberHouse(1, 3, 4);  // numbered, pool not built
  NumberHouse(1, 7, 8);
  auto& pools = *player->Pool;
  // Four houses have both a number and a valid pool, so four boxes are ticked and the fifth gives
  // 13. The two that are only numbered add nothing.
  pools.ComputeScore();
  EXPECT_EQ(Draw(pools.PoolChecks), "xxxx.....L");
  EXPECT_EQ(Score("Pools").Score(), 13);

  SelectMap(MapType::Halloween);
  Model<brelvin::TricksBonusModel>("TricksBonuses/Trick 0").SetSelectedIndex(2);  // first option: one pool
  // The chosen trick pool is added at the next computation: four pools plus one tick five boxes,
  // and the sixth gives 17.
  pools.ComputeScore();
  EXPECT_EQ(Draw(pools.PoolChecks), "xxxxx....L");
  EXPECT_EQ(Score("Pools").Score(), 17);

  // Off the Halloween map the bonus counts for nothing, whatever was chosen.
  SelectMap(MapType::Standard);
  pools.ComputeScore();
  EXPECT_EQ(Score("Pools").Score(), 13);
}

TEST_F(BaseTracks, MorePoolsThanBoxesKeepTheTopValue) {
  // Every pool spot built (9) and two trick pools: 11 pools for a ladder of 10 boxes.
  for (int row = 0; row < 3; ++row)
    for (auto* house : Street(row).Locations)
      if (house->HasPool()) {
        house->SetStreetNumber(house->Index() + 1);
        house->SetIsPoolValid(true);
      }
  SelectMap(MapType::Halloween);
  Model<brelvin::TricksBonusModel>("TricksBonuses/Trick 1").SetSelectedIndex(2);
  player->Pool->ComputeScore();
  // Eleven pools tick only the nine unlocked boxes. The locked tenth stays free, so the ladder
  // still has a first unticked box to read, worth 36.
  EXPECT_EQ(Draw(player->Pool->PoolChecks), "xxxxxxxxxL");
  EXPECT_EQ(Score("Pools").Score(), 36);
}

// --- bis

TEST_F(BaseTracks, BisBoxesCountTheBisThatAreNotPenaltyFree) {
  auto& bis = Model<brelvin::BisScoreModel>("Bis");
  // An assertion, not an expectation, because the drawings below assume exactly ten boxes.
  ASSERT_EQ(bis.BisChecks.Count(), 10u);
  Fill(0, {1, 1, 2, 2, 3, 3});
  House(0, 1).SetIsBis(true);
  House(0, 3).SetIsBis(true);
  House(0, 5).SetIsBis(true);
  House(0, 5).SetBisPenaltyFree(true);
  // Three bis are marked and one is penalty-free, which leaves two ticks and the third box's
  // value, -3.
  bis.ComputeScore();
  EXPECT_EQ(Draw(bis.BisChecks), "xx.......L");
  EXPECT_EQ(Score("Bis").Score(), -3);

  // Recomputing also takes ticks away: without its number the house at 3 no longer counts, so the
  // boxes go from two ticks to one and the penalty from -3 to -1.
  NumberHouse(0, 3, -1);  // a bis number erased
  bis.ComputeScore();
  EXPECT_EQ(Draw(bis.BisChecks), "x........L");
  EXPECT_EQ(Score("Bis").Score(), -1);
}

TEST_F(BaseTracks, MoreBisThanBoxesKeepTheWorstPenalty) {
  auto& bis = Model<brelvin::BisScoreModel>("Bis");
  // Ten bis here and two on the next street make twelve, more than the ladder can tick. Nine boxes
  // fill and the locked last one sets the penalty.
  for (int i = 0; i < 10; ++i) {
    NumberHouse(0, i, 5);
    House(0, i).SetIsBis(true);
  }
  for (int i = 0; i < 2; ++i) {
    NumberHouse(1, i, 5);
    House(1, i).SetIsBis(true);
  }
  bis.ComputeScore();
  EXPECT_EQ(Draw(bis.BisChecks), "xxxxxxxxxL");
  EXPECT_EQ(Score("Bis").Score(), -28) << "twelve bis must not cost less than nine";
}

TEST_F(BaseTracks, BisBoxChangesAreAnnouncedOnceAfterTheQuietPeriod) {
  auto& bis = Model<brelvin::BisScoreModel>("Bis");
  Names names(bis);
  bis.BisChecks[0]->Check();
  Advance(0.2);
  bis.BisChecks[1]->Check();
  // This is 0.65 after the first change but only 0.45 after the second, and nothing has been
  // announced, so each change restarts the wait. The next step reaches 0.55 after the last change,
  // and both changes arrive as one notification.
  Advance(0.45);
  EXPECT_EQ(names.Count("OnBisCheckPropertyChanged"), 0);
  Advance(0.1);
  EXPECT_EQ(names.Count("OnBisCheckPropertyChanged"), 1);
}

// --- temp agency

TEST_F(BaseTracks, TheTempAgencyScoreIsTheOneScoreBoxLeftUnticked) {
  auto& agency = *player->TempAgency;
  auto& scoreBoxes = *agency.ScoreChecks;  // 7, 4, 1
  // With all three boxes unticked there is no single one left over, which reads as -1. Selecting a
  // box works in reverse: it ticks the other two and leaves the chosen one free.
  EXPECT_EQ(scoreBoxes.SelectedIndex(), -1);
  Names names(scoreBoxes);
  scoreBoxes.SetSelectedIndex(1);
  EXPECT_EQ(Draw(scoreBoxes.ScoreChecks), "x.x");
  EXPECT_EQ(scoreBoxes.SelectedIndex(), 1);
  EXPECT_EQ(Score("TempAgency").Score(), 4) << "the score follows the selection at once";

  scoreBoxes.SetSelectedIndex(1);
  EXPECT_EQ(names.Count("SelectedIndex"), 2) << "raised even when nothing changed";
  // Selecting -1 clears every tick, so the score falls back to 0 because nothing is kept.
  scoreBoxes.SetSelectedIndex(-1);
  EXPECT_EQ(Draw(scoreBoxes.ScoreChecks), "...");
  EXPECT_EQ(Score("TempAgency").Score(), 0);
}

TEST_F(BaseTracks, TempsAreHiredAndFiredInOrder) {
  auto& agency = *player->TempAgency;
  for (int i = 0; i < 3; ++i) agency.Add();
  agency.Remove();
  EXPECT_EQ(agency.TempsHiredKey(), 2);
  // Twenty more calls on top of two hires still stop at eleven.
  for (int i = 0; i < 20; ++i) agency.Add();
  EXPECT_EQ(agency.TempsHiredKey(), 11) << "the locked last box is not ticked by hand";
}

// The end-of-game ranking over several players' sheets.
class TempRanking : public BaseTracks {
 protected:
  // Builds a further complete sheet in the same scene, with a fresh object name from the counter.
  // CheckCount ignores locks, so a count may include the last box, which Add cannot reach.
  brelvin::PlayerModel& Other(int temps) {
    auto& other = brelvin::BuildPlayerSheet(scene.CreateObject("Other " + std::to_string(others++)),
                                            sheet_test::Layout());
    brelvin::CheckCount(other.TempAgency->Checks, temps);
    return other;
  }
  // The list is taken by value because the player is appended to it. Callers pass only the
  // opponents, and the player comes last, so a first rank cannot be owed to list order.
  int RankScore(int temps, std::vector<brelvin::PlayerModel*> all) const {
    brelvin::CheckCount(player->TempAgency->Checks, temps);
    all.push_back(player);
    player->ComputeEndGame(all);
    return Score("TempAgency").Score();
  }
  int others = 0;
};

TEST_F(TempRanking, PlayersRankByTempsHiredAndEqualCountsShareARank) {
  EXPECT_EQ(RankScore(3, {}), 7) << "alone, the player ranks first";
  // The two opponents tied at 5 share the first rank and the player takes the second, worth 4. A
  // tie uses up one rank, not one per player.
  EXPECT_EQ(RankScore(3, {&Other(5), &Other(5)}), 4);
  EXPECT_EQ(RankScore(3, {&Other(3)}), 7);
  // The counts 5, 4, 2 and 1 put the player fourth, which still earns the lowest value, 1.
  EXPECT_EQ(RankScore(1, {&Other(5), &Other(4), &Other(2)}), 1);
}

TEST_F(TempRanking, AFullTempTrackStillRanksAboveEveryOther) {
  auto& other = Other(11);
  EXPECT_EQ(RankScore(12, {&other}), 7);
  // Each sheet writes only its own score, so the opponent's ranking needs its own call. With 11
  // against 12 it comes second.
  other.ComputeEndGame({player, &other});
  EXPECT_EQ(other.TempAgency->Score->Score(), 4);
}

TEST_F(TempRanking, APlayerMissingFromTheListScoresNothing) {
  auto& other = Other(2);
  brelvin::CheckCount(player->TempAgency->Checks, 4);
  // Calls the agency directly, because RankScore would add the player to the list. Four temps beat
  // the opponent's two, yet the score is 0.
  player->TempAgency->ComputeEndGame(*player, {&other});
  EXPECT_EQ(Score("TempAgency").Score(), 0);
}

// --- refusals

TEST_F(BaseTracks, RefusalsScoreTheirLadderAndEndTheGameAtThree) {
  auto& refusals = *player->Refusal;  // 0, 0, -3, -5 (locked)
  Names names(refusals);
  const int expected[] = {0, 0, -3, -5};
  for (int count = 0; count < 4; ++count) {
    refusals.ComputeScore();
    EXPECT_EQ(refusals.RefusalCount(), count);
    EXPECT_EQ(Score("Refusals").Score(), expected[count]) << count << " refusals";
    // Skipped on the last pass, so the loop ends with three refusals and exactly three recorded
    // Add notifications.
    if (count < 3) refusals.Add();
  }
  EXPECT_EQ(names.Count("Add"), 3);
  refusals.Add();
  EXPECT_EQ(refusals.RefusalCount(), 3) << "the locked box is not ticked by hand";
  // Unlike Add, this ignores the lock and ticks the fourth box. Remove then takes that locked box
  // back like any other.
  refusals.SetCheckedNextAvailable();
  EXPECT_EQ(refusals.RefusalCount(), 4) << "a forced refusal ticks it";
  refusals.Remove();
  EXPECT_EQ(names.Count("Remove"), 1);
  EXPECT_EQ(refusals.RefusalCount(), 3);
}

// --- real-estate values

TEST_F(BaseTracks, AnEstateSizeIsWorthItsEstatesTimesItsLadderValue) {
  // Size 3: two complete estates (one spent on a plan) and an unfinished stretch of three.
  Fill(0, {1, 2, 3, 4, 5, 6, -1, 8, 9, 10}, {2, 5});
  // Marks the second estate as spent on a plan. It must still count here: two estates at the first
  // box's 3 make 6, and after one tick two at 4 make 8. The houses after the gap do not form a
  // complete estate.
  for (int i = 3; i < 6; ++i) House(0, i).SetUsedInHousingEstate(true);
  RealEstateTypeModel& three = RealEstate(3);  // 3, 4, 5, 6 (locked)
  three.ComputeScore();
  EXPECT_EQ(three.Total, 2);
  EXPECT_EQ(Score("RealEstate/RealEstate 3").Score(), 6);
  three.Add();
  three.ComputeScore();
  EXPECT_EQ(Score("RealEstate/RealEstate 3").Score(), 8);

  // Ticked to the end, the size is worth nothing.
  for (auto* box : three.RealEstateChecks) box->Check();
  three.ComputeScore();
  EXPECT_EQ(Score("RealEstate/RealEstate 3").Score(), 0);
}

TEST_F(BaseTracks, AddSkipsLockedBoxesAndRemoveFollowsTheLeadingRun) {
  RealEstateTypeModel& four = RealEstate(4);  // 4, 5, 6, 7, 8 (locked)
  for (int i = 0; i < 6; ++i) four.Add();
  EXPECT_EQ(Draw(four.RealEstateChecks), "xxxxL");
  EXPECT_EQ(four.CurrentValue(), 8);
  // Leaves x.xxL, so the leading run is one box long. The first Remove clears it and the second
  // finds the first box free and does nothing.
  four.RealEstateChecks[1]->Uncheck();
  four.Remove();
  EXPECT_EQ(Draw(four.RealEstateChecks), "..xxL");
  four.Remove();
  EXPECT_EQ(Draw(four.RealEstateChecks), "..xxL");
}

TEST_F(BaseTracks, TheAgentsProvisionalTickNeverTakesALockedBox) {
  RealEstateTypeModel& two = RealEstate(2);  // 2, 3, 4 (locked)
  EXPECT_TRUE(two.SetTemporaryNextAvailable());
  // The return value tells whether a tick was placed. It is false both while another provisional
  // tick is pending and, further down, when only the locked box is left.
  EXPECT_FALSE(two.SetTemporaryNextAvailable()) << "one provisional tick at a time";
  EXPECT_EQ(Draw(two.RealEstateChecks), "t.L");
  two.ResetTemp();
  EXPECT_EQ(Draw(two.RealEstateChecks), "..L");
  EXPECT_TRUE(two.SetTemporaryNextAvailable());
  two.ValidateTemp();
  EXPECT_TRUE(two.SetTemporaryNextAvailable());
  two.ValidateTemp();
  EXPECT_EQ(Draw(two.RealEstateChecks), "xxL");

  // At its top the ladder takes no tick and keeps its top value.
  EXPECT_FALSE(two.SetTemporaryNextAvailable());
  EXPECT_EQ(Draw(two.RealEstateChecks), "xxL");
  EXPECT_EQ(two.CurrentValue(), 4);
}

TEST_F(BaseTracks, ASavedProvisionalRealEstateTickComesBackUnticked) {
  RealEstateTypeModel& five = RealEstate(5);
  five.Add();
  five.SetTemporaryNextAvailable();
  std::vector<std::shared_ptr<brelvin::IData>> records;
  // Real estate is saved box by box, not as one row, so the records are kept in box order and
  // loaded back by the same index.
  for (auto* box : five.RealEstateChecks) records.push_back(box->SaveTo());
  five.ResetData();
  for (std::size_t i = 0; i < records.size(); ++i) five.RealEstateChecks[i]->LoadFrom(*records[i]);
  EXPECT_EQ(Draw(five.RealEstateChecks), "x...L");
}

TEST_F(BaseTracks, RealEstateAnnouncesStreetBurstsLateAndBoxChangesAtOnce) {
  RealEstateTypeModel& one = RealEstate(1);
  Names names(one);
  NumberHouse(2, 0, 1);
  NumberHouse(2, 1, 2);
  Advance(0.45);
  EXPECT_EQ(names.Count("OnAnyPropertyChanged"), 0);
  // The two house changes, made together, give a single notification by now. A box change needs no
  // waiting: the Add below is announced before time moves on.
  Advance(2.0);
  EXPECT_EQ(names.Count("OnAnyPropertyChanged"), 1);

  names.Clear();
  one.Add();
  EXPECT_EQ(names.Count("OnAnyPropertyChanged"), 1);
}

TEST_F(BaseTracks, ANewGameUnticksEveryTrack) {
  RealEstate(3).Add();
  Parks(0).Add();
  player->TempAgency->Add();
  player->Refusal->Add();
  // Selecting the first score box ticks the other two, so the reset has ticks to clear there as
  // well; -1 afterwards means all three are free again.
  player->TempAgency->ScoreChecks->SetSelectedIndex(0);
  player->ResetAllData();
  EXPECT_EQ(Draw(RealEstate(3).RealEstateChecks), "...L");
  EXPECT_EQ(Draw(Parks(0).Values()), "...L");
  EXPECT_EQ(player->TempAgency->TempsHiredKey(), 0);
  EXPECT_EQ(player->Refusal->RefusalCount(), 0);
  EXPECT_EQ(player->TempAgency->ScoreChecks->SelectedIndex(), -1);
}

// --- roundabouts

TEST_F(BaseTracks, TheRoundaboutPenaltyIsWrittenIntoItsScore) {
  House(0, 3).SetIsRoundabout(true);
  player->ComputeAllScores();
  EXPECT_EQ(Score("RoundaboutScore").Score(), -3);
  House(2, 8).SetIsRoundabout(true);
  player->ComputeAllScores();
  // The score is the penalty for all roundabouts together, not a sum over the computations: one
  // costs 3, two cost 8.
  EXPECT_EQ(Score("RoundaboutScore").Score(), -8);
}

// --- values an edited save can hold

// A save may give any box any 32-bit value. The tracks that add or multiply those values must wrap as the
// sheet's total does, not overflow (undefined behaviour, and an abort under the sanitizers).
TEST_F(BaseTracks, HugeBoxValuesFromASaveWrapInsteadOfOverflowing) {
  constexpr std::int32_t kHuge = std::numeric_limits<std::int32_t>::max();
  // Unsigned arithmetic wraps by definition, so the expected values are built there and converted
  // last. Twice kHuge is 4294967294, which becomes -2.
  const auto wrapped = [](std::uint32_t bits) { return static_cast<std::int32_t>(bits); };

  // Parks: two streets whose next slot is worth kHuge.
  for (int row : {0, 1}) {
    brelvin::LandscaperData record;
    record.Id = "LandscaperModel-Parks " + std::to_string(row);
    // The record needs one value per slot, as a different length is refused. All are unticked, so
    // slot 0 is the one that gives the street's value.
    for (std::size_t i = 0; i < Parks(row).Values().Count(); ++i)
      record.CheckableValues.push_back(CheckableValue{kHuge, false, false, false});
    Parks(row).LoadFrom(static_cast<const brelvin::IData&>(record));
  }
  Model<brelvin::LandscaperScoreModel>("Parks").ComputeScore();
  EXPECT_EQ(Score("Parks").Score(), wrapped(2u * static_cast<std::uint32_t>(kHuge) + 0u))
      << "third street: 0";

  // Real estate: two estates of three times a box worth kHuge.
  Fill(0, {1, 2, 3, 4, 5, 6, -1, -1, -1, -1}, {2, 5});
  RealEstateTypeModel& three = RealEstate(3);
  brelvin::CheckableData box;
  box.CheckableValue = CheckableValue{kHuge, false, false, false};
  // Loaded unticked, so this first box is the one that sets the size's value, and the two estates
  // multiply it to the wrapped -2.
  three.RealEstateChecks[0]->LoadFrom(static_cast<const brelvin::IData&>(box));
  three.ComputeScore();
  EXPECT_EQ(three.Total, 2);
  EXPECT_EQ(Score("RealEstate/RealEstate 3").Score(), wrapped(2u * static_cast<std::uint32_t>(kHuge)));

  // Plans: two scored cards worth kHuge each.
  for (int i : {0, 1}) {
    brelvin::PlanCardData card;
    card.MaxPoints = kHuge;
    // Both values are the same, so the expected sum does not depend on which of them the card
    // scores. The points come from the loaded status, as the sheet has no estate of 6.
    card.MinPoints = kHuge;
    card.PlanSizes = {6};
    card.ScoreStatus = static_cast<std::int32_t>(brelvin::PlanScoreStatus::Max);
    card.IsApproved = true;
    player->Plans->Cards[static_cast<std::size_t>(i)]->LoadFrom(static_cast<const brelvin::IData&>(card));
  }
  player->Plans->ComputeScore();
  EXPECT_EQ(player->Plans->Score->Score(), wrapped(2u * static_cast<std::uint32_t>(kHuge)));

  // Bunkers: two ticked boxes worth kHuge.
  auto& bunkers = Model<brelvin::BunkerScoreModel>("Bunkers");
  // Bunkers add up their ticked boxes instead of reading the first free one, so the same record is
  // now ticked before it is loaded into two of them.
  box.CheckableValue = CheckableValue{kHuge, true, false, false};
  bunkers.BunkerChecks[0]->LoadFrom(static_cast<const brelvin::IData&>(box));
  bunkers.BunkerChecks[1]->LoadFrom(static_cast<const brelvin::IData&>(box));
  bunkers.ComputeScore();
  EXPECT_EQ(Score("Bunkers").Score(), wrapped(2u * static_cast<std::uint32_t>(kHuge)));

  // The temp agency's ranking key is one past its last box when every box is ticked.
  brelvin::TempAgencyModel& agency = *player->TempAgency;
  for (brelvin::CheckableModel* hired : agency.Checks) hired->Check();
  box.CheckableValue = CheckableValue{kHuge, true, false, false};
  // The loaded box must be ticked too, or it would be a free box and the track would not be full.
  // One past kHuge wraps to the smallest 32-bit value, -2147483648.
  agency.Checks[agency.Checks.Count() - 1]->LoadFrom(static_cast<const brelvin::IData&>(box));
  EXPECT_EQ(agency.TempsHiredKey(), wrapped(static_cast<std::uint32_t>(kHuge) + 1u));
}

}  // namespace
