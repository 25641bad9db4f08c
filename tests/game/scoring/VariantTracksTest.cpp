/*
 * Checks the score tracks that belong to particular maps: eggs, bunkers, zombies and bullets, ice
 * cream, tricks and treats, and garlands. The tests set houses, boxes or selectors on a full
 * player sheet and read the resulting score. Some tracks are recomputed by an explicit
 * ComputeScore call, while others, such as the bunkers and treats, follow a change at once. The
 * last tests cover the switches that turn scores on and off with the selected map.
 */
#include "core/models/CheckableModelArrayOps.h"
#include "game/scoring/ActivateOnMapType.h"
#include "game/scoring/BulletModel.h"
#include "game/scoring/BulletsModel.h"
#include "game/scoring/BunkerScoreModel.h"
#include "game/scoring/CreamConeBonusModel.h"
#include "game/scoring/EasterEggHuntScoreModel.h"
#include "game/scoring/GarlandRowModel.h"
#include "game/scoring/IceCreamRowScoreModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/TreatsBonusesModel.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/scoring/TricksBonusesModel.h"
#include "game/scoring/ZombieProgressModel.h"
#include "game/sheet/LocationModel.h"
#include "tests/game/scoring/ScoringFixture.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brelvin::MapType;
using scoring_test::Names;

class VariantTracks : public scoring_test::ScoringTest {
 protected:
  // Size 3 and box 2 give the path "RealEstate/RealEstate 3/RealEstate 3 Box 2". Boxes are counted
  // from 0.
  brelvin::RealEstateCheckModel& EstateBox(int size, int box) const {
    return Model<brelvin::RealEstateCheckModel>("RealEstate/RealEstate " + std::to_string(size) +
                                                "/RealEstate " + std::to_string(size) + " Box " +
                                                std::to_string(box));
  }
  brelvin::BulletModel& Bullet(int i) const {
    return Model<brelvin::BulletModel>("Bullets/Bullet " + std::to_string(i));
  }
  brelvin::TricksBonusModel& Trick(int i) const {
    return Model<brelvin::TricksBonusModel>("TricksBonuses/Trick " + std::to_string(i));
  }
  // A snapshot of the five bullets in order, so that one comparison shows both how many are
  // available and which.
  std::vector<bool> Available() const {
    std::vector<bool> out;
    for (int i = 0; i < 5; ++i) out.push_back(Bullet(i).IsAvailable());
    return out;
  }
};

// --- egg hunt

TEST_F(VariantTracks, EggsScoreByBands) {
  auto& eggs = Model<brelvin::EasterEggHuntScoreModel>("EggHunt");
  // Both edges of the bands are covered: up to 5 eggs give 0, 6 to 9 give 5, 10 to 13 give 10, 14
  // to 17 give 20, and 18 or more give 35.
  const std::pair<int, int> cases[] = {{0, 0},   {5, 0},   {6, 5},   {9, 5},   {10, 10},
                                       {13, 10}, {14, 20}, {17, 20}, {18, 35}, {40, 35}};
  for (auto [count, points] : cases) EXPECT_EQ(eggs.PointsFor(count), points) << count << " eggs";
}

TEST_F(VariantTracks, TheEggsOfTheHousesNumbersAreCounted) {
  auto& eggs = Model<brelvin::EasterEggHuntScoreModel>("EggHunt");
  Names names(eggs);
  House(0, 3).SetStreetNumber(8);   // 2 eggs printed, all kept
  House(0, 8).SetStreetNumber(0);   // 3, all kept
  House(1, 5).SetStreetNumber(10);  // 3, all kept
  House(2, 3).SetStreetNumber(9);   // 3 printed, one kept
  House(2, 6).SetStreetNumber(7);   // 2 printed, none kept
  eggs.ComputeScore();
  // 2 + 3 + 3 + 1 + 0 = 9 eggs, the top of the 5-point band. The count is announced once for the
  // whole pass, not once per house.
  EXPECT_EQ(eggs.CollectedEggCount(), 9);
  EXPECT_EQ(names.Count("CollectedEggCount"), 1);
  EXPECT_EQ(Score("EggHunt").Score(), 5);
  // With 7 this house kept none of its 2 eggs. With 16 it keeps at least one, which lifts the
  // count of 9 into the 10-point band.
  House(2, 6).SetStreetNumber(16);
  eggs.ComputeScore();
  EXPECT_EQ(Score("EggHunt").Score(), 10);
}

TEST_F(VariantTracks, EggAndBunkerScoresCountOnlyOnTheirMapsFromTheStart) {
  // A fresh sheet on the standard map: the configuration has announced nothing since the scores were wired.
  EXPECT_FALSE(Score("EggHunt").IsActive());
  EXPECT_FALSE(Score("Bunkers").IsActive());
  // Moving straight from one variant map to another shows that a switch also turns its score off
  // again.
  SelectMap(MapType::EasterEggHunt);
  EXPECT_TRUE(Score("EggHunt").IsActive());
  EXPECT_FALSE(Score("Bunkers").IsActive());
  SelectMap(MapType::Doomsday);
  EXPECT_FALSE(Score("EggHunt").IsActive());
  EXPECT_TRUE(Score("Bunkers").IsActive());
}

// --- doomsday

TEST_F(VariantTracks, EveryTickedBunkerBoxCountsAtOnce) {
  auto& bunkers = Model<brelvin::BunkerScoreModel>("Bunkers");  // 3, 4, 5, 6, 8, 10
  bunkers.BunkerChecks[0]->Check();
  bunkers.BunkerChecks[4]->Check();
  // Boxes 0 and 4 are worth 3 + 8 = 11. No ComputeScore call is needed, and unticking takes the
  // value away just as directly.
  EXPECT_EQ(Score("Bunkers").Score(), 11);
  bunkers.BunkerChecks[0]->Uncheck();
  EXPECT_EQ(Score("Bunkers").Score(), 8);
}

// --- zombies

TEST_F(VariantTracks, TickedBulletBoxesMakeTheNextBulletsAvailable) {
  // The first bullet is available before any box is ticked.
  EXPECT_EQ(Available(), (std::vector<bool>{true, false, false, false, false}));
  EstateBox(3, 2).Check();
  EstateBox(4, 3).Check();
  EstateBox(4, 0).Check();  // no bullet on this one
  // Two ticked bullet boxes open two bullets after the first. The number of boxes counts, not
  // which ones they are.
  EXPECT_EQ(Available(), (std::vector<bool>{true, true, true, false, false}));
  EstateBox(3, 2).Uncheck();
  // The bullets close from the far end: one box left means that bullet 1 stays open and bullet 2
  // closes.
  EXPECT_EQ(Available(), (std::vector<bool>{true, true, false, false, false}));
  Bullet(0).SetIsAvailable(false);
  EstateBox(5, 2).Check();
  EXPECT_FALSE(Bullet(0).IsAvailable()) << "the first bullet keeps its own state";
}

TEST_F(VariantTracks, MoreBulletBoxesThanBulletsStopAtTheLastBullet) {
  auto& bullets = Model<brelvin::BulletsModel>("Bullets");
  // More than the five bullets there are, so the surplus must be ignored rather than run past the
  // end of the array.
  bullets.SetAvailables(9);
  EXPECT_EQ(Available(), (std::vector<bool>{true, true, true, true, true}));
  bullets.SetAvailables(0);
  EXPECT_EQ(Available(), (std::vector<bool>{true, false, false, false, false}));
}

TEST_F(VariantTracks, ABulletIsUsedThroughItsSelector) {
  // Index 1 alone means used. 2 and -1 act like 0, and the selector then reads back 0 instead of
  // the index it was given. The second 1 makes the bullet used again, so that 2 has something to
  // clear.
  const std::pair<int, bool> cases[] = {{1, true}, {0, false}, {1, true}, {2, false}, {-1, false}};
  for (auto [index, used] : cases) {
    Bullet(2).SetSelectedIndex(index);
    EXPECT_EQ(Bullet(2).IsUsed(), used) << index;
    EXPECT_EQ(Bullet(2).SelectedIndex(), used ? 1 : 0);
  }
}

TEST_F(VariantTracks, ZombiesAdvanceInThreeStepsAndSpareBarricades) {
  auto& path = Model<brelvin::ZombieProgressModel>("Zombies/Zombies Left");
  ASSERT_EQ(path.Locations.Count(), 2u);
  brelvin::LocationModel& first = *path.Locations[0];
  brelvin::LocationModel& second = *path.Locations[1];
  // One location has a number to lose and the other a barricade, so the two steps show both
  // outcomes.
  first.SetStreetNumber(4);
  second.SetHasBarricade(true);
  Names names(path);

  path.MakeProgress();
  EXPECT_EQ(path.Progress(), 1);
  EXPECT_TRUE(first.IsInfested());
  EXPECT_FALSE(first.HasStreetNumber()) << "an infested house is emptied";
  // The second step reaches the barricaded location. Progress still advances to 2, but the house
  // is spared.
  path.MakeProgress();
  EXPECT_EQ(path.Progress(), 2);
  EXPECT_FALSE(second.IsInfested());
  // From 2 the path wraps round to 0 and frees the infested house. The wrap is announced like the
  // other steps, which makes three notifications.
  path.MakeProgress();
  EXPECT_EQ(path.Progress(), 0);
  EXPECT_FALSE(first.IsInfested());
  EXPECT_EQ(names.Count("Progress"), 3);

  path.SetProgress(2);
  auto record = path.SaveTo();
  EXPECT_EQ(record->Id, "ZombieProgressModel-Zombies Left");
  path.ResetData();
  EXPECT_EQ(path.Progress(), 0);
  path.LoadFrom(*record);
  EXPECT_EQ(path.Progress(), 2);
  // Loading restores more than the number: with progress 2 the first location is infested as well.
  EXPECT_TRUE(first.IsInfested());
}

// --- ice cream

TEST_F(VariantTracks, AStreetScoresItsCollectedScoopsAndItsConeBonusOnceResolved) {
  // Top street scoops: positions 0 (1), 2 (2), 4 (1), 5 (3), 7 (2), 9 (1).
  auto& row = Model<brelvin::IceCreamRowScoreModel>("IceCream/IceCream 0");
  auto& cone = *row.CreamConeBonus;
  // The collected scoops are 1 + 2 + 3 = 6. Positions 4 and 7 are missed, which leaves position 9
  // as the one scoop house still undecided.
  for (int i : {0, 2, 5}) House(0, i).SetIceCreamCollected(true);
  for (int i : {4, 7}) House(0, i).SetIceCreamMissed(true);
  cone.SetIsChecked(true);
  row.ComputeScore();
  EXPECT_EQ(Score("IceCream/IceCream 0").Score(), 6) << "the last scoop house is still open: no bonus";

  // A missed house counts as resolved too, so the bonus is now due. It is 3 here with three houses
  // collected, and 1 in the next test with one.
  House(0, 9).SetIceCreamMissed(true);
  row.ComputeScore();
  EXPECT_EQ(Score("IceCream/IceCream 0").Score(), 6 + 3);
  cone.SetIsChecked(false);
  row.ComputeScore();
  EXPECT_EQ(Score("IceCream/IceCream 0").Score(), 6);
}

TEST_F(VariantTracks, AStreetWithoutScoopHousesScoresNothingEvenWithItsBonusWon) {
  auto& row = Model<brelvin::IceCreamRowScoreModel>("IceCream/IceCream 2");
  // Clears the printed scoops first, so that the street has numbered houses but none that could be
  // resolved.
  for (brelvin::LocationModel* house : Street(2).Locations) house->SetIceCreamScoopCount(0);
  Fill(2, {1, 2, 3, 4});
  row.CreamConeBonus->SetIsChecked(true);
  row.ComputeScore();
  EXPECT_EQ(Score("IceCream/IceCream 2").Score(), 0);

  // One scoop house back, collected: its scoops and the bonus point.
  House(2, 3).SetIceCreamScoopCount(2);
  House(2, 3).SetIceCreamCollected(true);
  row.ComputeScore();
  EXPECT_EQ(Score("IceCream/IceCream 2").Score(), 2 + 1);
}

TEST_F(VariantTracks, TheConeBonusSelectorHasThreeStates) {
  auto& cone = Model<brelvin::CreamConeBonusModel>("IceCream/IceCream 1/CreamCone 1");
  // 2 means won, 1 lost and 0 undecided. An index outside that range, such as 7, falls back to
  // undecided and reads back as 0.
  const std::pair<int, std::optional<bool>> cases[] = {
      {2, true}, {1, false}, {0, std::nullopt}, {7, std::nullopt}};
  for (auto [index, state] : cases) {
    cone.SetSelectedIndex(index);
    EXPECT_EQ(cone.IsChecked(), state) << index;
    EXPECT_EQ(cone.SelectedIndex(), index == 7 ? 0 : index);
  }
}

// --- Halloween

TEST_F(VariantTracks, ChosenTrickOptionsGrantPoolsAndPenaltyFreeBis) {
  SelectMap(MapType::Halloween);
  auto& tricks = *player->TricksBonuses;
  Names names(Trick(0));
  Trick(0).SetSelectedIndex(2);  // first option: 1 pool
  Trick(1).SetSelectedIndex(1);  // struck out
  // A struck trick grants nothing, so the 1 comes from the first trick alone.
  EXPECT_EQ(tricks.GetPoolBonusCount(), 1);
  EXPECT_EQ(names.Count("IsStroked"), 1);
  // Selecting the same option again is no change of the index, so SelectedIndex is not raised a
  // second time, yet SecondBonusSelected is.
  Trick(0).SetSelectedIndex(2);
  EXPECT_EQ(names.Count("SelectedIndex"), 1);
  EXPECT_EQ(names.Count("SecondBonusSelected"), 2) << "raised every time";
  Trick(1).SetSelectedIndex(2);  // 2 pools
  EXPECT_EQ(tricks.GetPoolBonusCount(), 3);
  // An inactive trick keeps its choice out of the count: 3 - 1 = 2.
  Trick(0).SetIsActive(false);
  EXPECT_EQ(tricks.GetPoolBonusCount(), 2);

  Trick(2).SetSelectedIndex(2);  // 2 penalty-free bis
  House(0, 0).SetStreetNumber(3);
  House(0, 1).SetStreetNumber(3);
  House(0, 1).SetIsBis(true);
  House(0, 1).SetBisPenaltyFree(true);
  // The trick grants 2 penalty-free bis and one house has already used one, so 1 remains.
  EXPECT_EQ(tricks.GetBisBonusCount(), 1);
}

TEST_F(VariantTracks, TheTreatsScoreFollowsTheKeptScore) {
  auto& treats = Model<brelvin::TreatsBonusesModel>("Treats");  // 6, 4, 2
  treats.SetStroke(1, true);
  // Selecting an entry removes its stroke, so an entry is never both kept and struck here. Entry 1
  // scores 4.
  treats.SetSelectedIndex(1);
  EXPECT_EQ(Score("Treats").Score(), 4);
  EXPECT_FALSE(treats.GetStroke(1));
  treats.SetSelectedIndex(-1);
  EXPECT_EQ(Score("Treats").Score(), 0);
  treats.SetStroke(2, true);
  // An index past the three entries scores 0 and leaves the strokes alone. Reading a stroke out of
  // range gives false, whereas writing one throws.
  treats.SetSelectedIndex(5);
  EXPECT_EQ(Score("Treats").Score(), 0);
  EXPECT_TRUE(treats.GetStroke(2));
  EXPECT_FALSE(treats.GetStroke(5));
  EXPECT_THROW(treats.SetStroke(3, true), std::out_of_range);
}

TEST_F(VariantTracks, OneTreatsEntryIsEditedThroughThreeStates) {
  auto& treats = Model<brelvin::TreatsBonusesModel>("Treats");
  treats.SetStroke(0, true);
  // The states are 0 for open, 1 for struck and 2 for kept.
  treats.SetEntryState(0, 2);  // kept: its stroke goes
  EXPECT_EQ(treats.SelectedIndex(), 0);
  EXPECT_FALSE(treats.GetStroke(0));
  EXPECT_EQ(treats.EntryState(0), 2);
  treats.SetEntryState(0, 1);  // the kept one struck: released
  EXPECT_EQ(treats.SelectedIndex(), -1);
  EXPECT_EQ(treats.EntryState(0), 1);
  treats.SetEntryState(1, 2);
  treats.SetStroke(2, true);
  // Entry 1 is the kept one, so clearing entry 2 must not touch the selection, and the score stays
  // at 4.
  treats.SetEntryState(2, 0);  // not kept: the stroke goes, the selection stays
  EXPECT_EQ(treats.SelectedIndex(), 1);
  EXPECT_EQ(treats.EntryState(2), 0);
  EXPECT_EQ(Score("Treats").Score(), 4);
}

// --- winter

TEST_F(VariantTracks, AGarlandIsTheLongestRunOfFollowingNumbers) {
  auto& garland = Model<brelvin::GarlandRowModel>("Garlands/Garland 0");
  struct Case {
    std::vector<int> numbers;
    int score;
  };
  // Equal neighbours continue a run, so 3, 4, 4, 5 counts 4 houses. The empty house then breaks
  // it, and 7, 8 is shorter. A gap in the numbers breaks a run as well, and a single house on its
  // own scores 0, not 1.
  const Case cases[] = {
      {{3, 4, 4, 5, -1, 7, 8}, 4},          {{5, 7}, 0}, {{1, 3, 5, 7}, 0}, {{}, 0}, {{2, 3}, 2},
      {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10}};
  for (const Case& c : cases) {
    // Houses beyond the listed numbers are emptied, so that nothing remains from the case before.
    for (int i = 0; i < 10; ++i)
      House(0, i).SetStreetNumber(i < static_cast<int>(c.numbers.size()) ? c.numbers[i] : -1);
    garland.ComputeScore();
    EXPECT_EQ(Score("Garlands/Garland 0").Score(), c.score) << ::testing::PrintToString(c.numbers);
  }
}

// --- map switches

TEST_F(VariantTracks, EachMapSwitchesOnItsOwnScoresOnly) {
  struct Expect {
    MapType map;
    bool iceCream, treats, tricks, garlands;
  };
  // The cases share one sheet and build on each other: Halloween, for instance, also checks that
  // the ice cream scores go off again. Standard has to stay first, because it is checked as the
  // state of a new sheet without being selected.
  const Expect cases[] = {{MapType::Standard, false, false, false, false},
                          {MapType::IceCreamTruck, true, false, false, false},
                          {MapType::Halloween, false, true, true, false},
                          {MapType::Winter, false, false, false, true},
                          {MapType::Zombie, false, false, false, false}};
  for (const Expect& e : cases) {
    if (e.map != MapType::Standard) SelectMap(e.map);
    const std::string map = ::testing::PrintToString(static_cast<int>(e.map));
    for (int r = 0; r < 3; ++r) {
      EXPECT_EQ(Score("IceCream/IceCream " + std::to_string(r)).IsActive(), e.iceCream) << map;
      EXPECT_EQ(Score("Garlands/Garland " + std::to_string(r)).IsActive(), e.garlands) << map;
      EXPECT_EQ(Trick(r).IsActive(), e.tricks) << map;
    }
    EXPECT_EQ(Score("Treats").IsActive(), e.treats) << map;
  }
}

TEST_F(VariantTracks, AMapSwitchWithoutAnActivableTargetSaysSoAndDoesNothing) {
  testing_support::LogCapture log;
  auto& object = scene.CreateObject("Switch");
  auto& target = object.AddComponent<brelvin::ActivateOnMapType>();  // a component that is not activable
  auto& switchToo = object.AddComponent<brelvin::ActivateOnMapType>();
  switchToo.Configuration = &Configuration();
  // The target is itself a map switch and not an IActivable, which Wire reports as an error
  // instead of throwing.
  switchToo.Activable = &target;
  switchToo.Wire();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The Activable must be of type IActivable"));
  SelectMap(MapType::Winter);  // follows the configuration without failing
}

}  // namespace
