// Finished sheets, filled through the models as a player fills the paper sheet, and scored as the game end
// scores them. Each total is worked out by hand in the comments from the printed values of the layout.
#include "game/scoring/BulletModel.h"
#include "game/scoring/CreamConeBonusModel.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/scoring/TreatsBonusesModel.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/scoring/TricksBonusesModel.h"
#include "game/scoring/ZombieProgressModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/TruckModel.h"
#include "tests/game/scoring/ScoringFixture.h"
#include "tests/support/SaveFiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using brelvin::MapType;
using brelvin::PlanCardValue;

class FinishedSheet : public scoring_test::ScoringTest {
 protected:
  void Plan(int card, int maxPoints, int minPoints, std::vector<int> sizes, bool approved = false) const {
    auto& model = *player->Plans->Cards[static_cast<std::size_t>(card)];
    model.Apply(PlanCardValue(maxPoints, minPoints, std::move(sizes)));
    model.SetIsApproved(approved);
  }
  void Parks(int row, int times) const {
    for (int i = 0; i < times; ++i)
      Model<brelvin::LandscaperModel>("Parks/Parks " + std::to_string(row)).Add();
  }
  void Agent(int size, int times) const {
    for (int i = 0; i < times; ++i)
      Model<brelvin::RealEstateTypeModel>("RealEstate/RealEstate " + std::to_string(size)).Add();
  }
  void Temps(int hired, int keptScoreBox) const {
    for (int i = 0; i < hired; ++i) player->TempAgency->Add();
    player->TempAgency->ScoreChecks->SetSelectedIndex(keptScoreBox);
  }
  void Refusals(int count) const {
    for (int i = 0; i < count; ++i) player->Refusal->Add();
  }
  void Pool(int row, int index) const { House(row, index).SetIsPoolValid(true); }
  int Of(const std::string& path) const { return Score(path).Score(); }
  int RealEstateTotal() const {
    int total = 0;
    for (int size = 1; size <= 6; ++size) total += Of("RealEstate/RealEstate " + std::to_string(size));
    return total;
  }
  // The game end: the temp-agency ranking, then the score board opens and recomputes everything.
  void EndTheGame() const {
    player->ComputeEndGame({player});
    ScoreAll();
  }

  // The Halloween sheet of its test below (defined next to it).
  void PlayHalloweenSheet() const;

  // The standard sheet of the test below, filled and scored (also saved and restored further down).
  void PlayStandardSheet() const {
    // Top street 1..10, fences after positions 2 and 5: estates of 3, 3 and 4. Pools built at 2 and 6.
    Fill(0, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, {2, 5});
    Pool(0, 2);
    Pool(0, 6);
    // Middle street 1..11, fences after 0 and 5: estates of 1, 5 and 5. Pool built at 3.
    Fill(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}, {0, 5});
    Pool(1, 3);
    // Bottom street with a bis 7 at position 8, fences after 1, 5 and 8: estates of 2, 4, 3 and 3. Pool
    // at 10.
    Fill(2, {0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10}, {1, 5, 8});
    House(2, 8).SetIsBis(true);
    Pool(2, 10);

    Plan(0, 8, 4, {3, 3, 3});
    Plan(1, 13, 7, {1, 4, 5});
    Plan(2, 6, 3, {2, 5});
    Agent(3, 2);  // 3, 4, [5], 6
    Agent(4, 6);  // 4, 5, 6, 7, [8]: the locked top stays
    Agent(5, 1);  // 5, [6], 7, 8, 10
    Parks(0, 2);  // 0, 2, [4], 10
    Parks(1, 4);  // 0, 2, 4, 6, [14]
    Parks(2, 1);  // 0, [2], 4, 6, 8, 18
    Temps(5, 1);  // keeps the score box worth 4
    Refusals(2);  // 0, 0, [-3], -5
    EndTheGame();
  }
};

TEST_F(FinishedSheet, StandardMap) {
  PlayStandardSheet();

  // Plans, in card order: 3-3-3 takes the top street's two 3s and the bottom street's first 3 (8); 1-4-5
  // takes the middle 1, the top 4 and the middle's first 5 (13); 2-5 takes the bottom 2 and the other middle
  // 5 (6).
  EXPECT_EQ(Of("Plans"), 8 + 13 + 6);
  // Estates by size, plans' ones included: 1 x1, 2 x1, 3 x4, 4 x2, 5 x2.
  // 1x1 + 1x2 + 4x5 + 2x8 + 2x6 = 1 + 2 + 20 + 16 + 12.
  EXPECT_EQ(RealEstateTotal(), 51);
  EXPECT_EQ(Of("Parks"), 4 + 14 + 2);
  EXPECT_EQ(Of("Pools"), 13);  // four pools: 0, 3, 6, 9, [13]
  // The ranking gave 7 (alone, first); the board's recomputation shows the kept score box.
  EXPECT_EQ(Of("TempAgency"), 4);
  EXPECT_EQ(Of("Bis"), -1);
  EXPECT_EQ(Of("Refusals"), -3);
  EXPECT_EQ(Of("RoundaboutScore"), 0);
  // The variant tracks were computed but count for nothing on this map: seven eggs would have been 5 points.
  EXPECT_EQ(Of("EggHunt"), 5);
  EXPECT_FALSE(Score("EggHunt").IsActive());
  EXPECT_GT(Of("Garlands/Garland 1"), 0);
  EXPECT_FALSE(Score("Garlands/Garland 1").IsActive());
  // 27 + 51 + 20 + 13 + 4 - 1 - 3 + 0
  EXPECT_EQ(Total().Score(), 111);
}

TEST_F(FinishedSheet, EggHuntMapWithARoundaboutAndAPlanApprovedBeforehand) {
  SelectMap(MapType::EasterEggHunt);
  // Top street: 0 1 | 2 3 (roundabout) 6 8 9 10 12. The roundabout closes both of its fences: estates of 2, 2
  // and 5. Pools built at 2 and 7 (the pool spot at 6 stays empty of a pool).
  Fill(0, {0, 1, 2, 3, -1, 6, 8, 9, 10, 12}, {1});
  House(0, 4).SetIsRoundabout(true);
  Pool(0, 2);
  Pool(0, 7);
  // Middle street 1..11 without a fence: one run of 11 houses, which no estate size counts.
  Fill(1, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  // Bottom street 0 8 9 .. 17 and its last house empty: no estate.
  Fill(2, {0, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, -1});

  Plan(0, 9, 5, {4, 1, 1});
  Plan(1, 8, 4, {3, 3, 3});
  Plan(2, 6, 3, {2, 5}, /*approved=*/true);  // another player completed it first
  Parks(2, 3);
  Temps(2, 2);  // keeps the score box worth 1
  Box("Bunkers/Bunker 0").Check();
  EndTheGame();

  EXPECT_EQ(Of("Plans"), 3);  // only 2-5, at its lower value
  EXPECT_EQ(RealEstateTotal(), 2 * 2 + 1 * 5);
  EXPECT_EQ(Of("RoundaboutScore"), -3);
  EXPECT_EQ(Of("Parks"), 6);
  EXPECT_EQ(Of("Pools"), 6);
  EXPECT_EQ(Of("TempAgency"), 1);
  // Eggs kept: top 6 (1) and 10 (3); middle 6 (1) and 8 (1); bottom 8 (1) and 10 (3): 10 eggs, 10 points.
  EXPECT_EQ(Of("EggHunt"), 10);
  EXPECT_TRUE(Score("EggHunt").IsActive());
  EXPECT_EQ(Of("Bunkers"), 3);
  EXPECT_FALSE(Score("Bunkers").IsActive());
  // 3 + 9 - 3 + 6 + 6 + 1 + 10
  EXPECT_EQ(Total().Score(), 32);
}

TEST_F(FinishedSheet, DoomsdayMapEndedByThreeRefusals) {
  SelectMap(MapType::Doomsday);
  Fill(1, {1, 2, 3}, {2});          // one estate of 3
  Box("Bunkers/Bunker 1").Check();  // 4
  Box("Bunkers/Bunker 3").Check();  // 6
  Box("Bunkers/Bunker 5").Check();  // 10
  Refusals(3);
  ASSERT_GT(player->Refusal->RefusalCount(), 2) << "the turn end ends the game";
  EndTheGame();

  EXPECT_EQ(Of("Bunkers"), 20);
  EXPECT_EQ(Of("RealEstate/RealEstate 3"), 3);
  EXPECT_EQ(Of("Refusals"), -5);
  EXPECT_EQ(Of("TempAgency"), 0) << "no score box kept: three left unticked";
  // 20 + 3 - 5
  EXPECT_EQ(Total().Score(), 18);
}

TEST_F(FinishedSheet, ZombieMapWhereAnInfestationSplitsAnEstate) {
  SelectMap(MapType::Zombie);
  Fill(1, {1, 2, 3}, {2});  // an estate of 3 ...
  Agent(3, 3);              // 3, 4, 5 (the bullet box), [6]
  EXPECT_TRUE(Model<brelvin::BulletModel>("Bullets/Bullet 1").IsAvailable());
  // ... until the zombies reach its first house: emptied and closed off, it leaves an estate of 2.
  Model<brelvin::ZombieProgressModel>("Zombies/Zombies Left").MakeProgress();
  Settle();
  EndTheGame();

  EXPECT_EQ(Of("RealEstate/RealEstate 3"), 0);
  EXPECT_EQ(Of("RealEstate/RealEstate 2"), 2);  // one estate of 2 at the size's first value, 2
  // Nothing else scores: no plan is met (2-5 lacks its 5), no park, pool, bis or refusal, no score box kept.
  EXPECT_EQ(Of("Plans"), 0);
  EXPECT_EQ(Total().Score(), 2);
}

TEST_F(FinishedSheet, IceCreamMapWithBothTruckDirections) {
  SelectMap(MapType::IceCreamTruck);
  // Top street, truck driving right; scoops at 0 (1), 2 (2), 4 (1), 5 (3), 7 (2), 9 (1). Filled in the order
  // 0, 2, 5, 7, 9: the truck passes 4 without stopping, so it collects 1 + 2 + 3 + 2 + 1 = 9 and the street
  // is resolved; with its cone bonus won it adds one point per collected scoop house: 5.
  for (auto [index, number] : {std::pair{0, 1}, {2, 3}, {5, 6}, {7, 8}, {9, 10}})
    House(0, index).SetStreetNumber(number);
  Pool(0, 2);  // one pool: 3
  Model<brelvin::CreamConeBonusModel>("IceCream/IceCream 0/CreamCone 0").SetSelectedIndex(2);
  // Middle street, truck reversed; scoops at 1 (2), 3 (1), 4 (3), 6 (1), 8 (2), 10 (1). Filled at 8, then 4:
  // collects 2 + 3 = 5; the houses 1 and 3 are still open, so the won bonus does not count yet.
  Street(1).Truck->SetSelectedIndex(1);
  House(1, 8).SetStreetNumber(9);
  House(1, 4).SetStreetNumber(5);
  Model<brelvin::CreamConeBonusModel>("IceCream/IceCream 1/CreamCone 1").SetSelectedIndex(2);
  Model<brelvin::CreamConeBonusModel>("IceCream/IceCream 2/CreamCone 2").SetSelectedIndex(1);
  EndTheGame();

  EXPECT_EQ(Of("IceCream/IceCream 0"), 9 + 5);
  EXPECT_EQ(Of("IceCream/IceCream 1"), 5);
  EXPECT_EQ(Of("IceCream/IceCream 2"), 0);
  EXPECT_EQ(Of("Pools"), 3);
  // 14 + 5 + 0 + 3
  EXPECT_EQ(Total().Score(), 22);
}

void FinishedSheet::PlayHalloweenSheet() const {
  SelectMap(MapType::Halloween);
  Model<brelvin::TricksBonusModel>("TricksBonuses/Trick 0").SetSelectedIndex(2);  // one extra pool
  Model<brelvin::TricksBonusModel>("TricksBonuses/Trick 1").SetSelectedIndex(1);  // struck out
  Model<brelvin::TricksBonusModel>("TricksBonuses/Trick 2").SetSelectedIndex(2);  // two penalty-free bis
  auto& treats = Model<brelvin::TreatsBonusesModel>("Treats");                    // 6, 4, 2
  treats.SetEntryState(2, 1);
  treats.SetEntryState(0, 2);
  // Middle street 1 1b 2 2b 3 3b, fenced after 5: an estate of 6; the bis at 3 is penalty-free.
  Fill(1, {1, 1, 2, 2, 3, 3}, {5});
  for (int i : {1, 3, 5}) House(1, i).SetIsBis(true);
  House(1, 3).SetBisPenaltyFree(true);
  // Bottom street: pools built at 1 and 6.
  Fill(2, {0, 1, 2, 3, 4, 5, 6});
  Pool(2, 1);
  Pool(2, 6);
  EndTheGame();
}

TEST_F(FinishedSheet, HalloweenMapWithTricksAndTreats) {
  PlayHalloweenSheet();

  EXPECT_EQ(Of("Pools"), 9);  // two pools and the trick's one: 0, 3, 6, [9]
  EXPECT_EQ(Of("Bis"), -3);   // two bis that are not penalty-free: 0, -1, [-3]
  EXPECT_EQ(player->TricksBonuses->GetBisBonusCount(), 1);
  EXPECT_EQ(Of("Treats"), 6);
  EXPECT_EQ(Of("RealEstate/RealEstate 6"), 6);
  // 9 - 3 + 6 + 6
  EXPECT_EQ(Total().Score(), 18);
}

TEST_F(FinishedSheet, WinterMapWithGarlands) {
  SelectMap(MapType::Winter);
  // Top street 2 3 4 4b 5 | _ 9 10 11 12: garlands of 5 and 4, worth 5; the estate 2..5 (5 houses) is fenced.
  Fill(0, {2, 3, 4, 4, 5, -1, 9, 10, 11, 12}, {4});
  House(0, 3).SetIsBis(true);
  // Middle street 5 6, fenced: a garland of 2 and an estate of 2.
  Fill(1, {5, 6}, {1});
  EndTheGame();

  EXPECT_EQ(Of("Garlands/Garland 0"), 5);
  EXPECT_EQ(Of("Garlands/Garland 1"), 2);
  EXPECT_EQ(Of("Garlands/Garland 2"), 0);
  EXPECT_EQ(Of("Bis"), -1);
  EXPECT_EQ(RealEstateTotal(), 5 + 2);
  // The plans are the laid-out ones: the third (2-5, 6 points) finds its two estates.
  EXPECT_EQ(Of("Plans"), 6);
  // 5 + 2 + 0 - 1 + 7 + 6
  EXPECT_EQ(Total().Score(), 19);
}

// A finished sheet saved as the app goes to the background and loaded at the next start: every score comes
// back, the completed plans keep their points, and the next recomputation changes nothing.
class FinishedSheetAfterRestart : public FinishedSheet {
 protected:
  void SetUp() override {
    FinishedSheet::SetUp();
    player->SetDataFolder(folder);
  }
  void TearDown() override { FinishedSheet::TearDown(); }

  // Every score of a sheet, by the name of its object (the layout names each one once).
  static std::map<std::string, int> Scores(const brelvin::PlayerModel& sheet) {
    std::map<std::string, int> scores;
    for (const auto* score : sheet.GetObject().GetComponentsInChildren<brelvin::ScoreModelBase>(true))
      scores[score->Name()] = score->Score();
    return scores;
  }

  void ExpectTheSameScoresAfterARestart() {
    const auto before = Scores(*player);
    ASSERT_GT(before.size(), 20u);
    player->SaveAll();

    auto& second = brelvin::BuildPlayerSheet(scene.CreateObject("Restarted"), sheet_test::Layout());
    second.SetDataFolder(folder);
    second.LoadAllData();
    Settle();
    // The saved scores are back before anything is recomputed.
    for (const auto* score : second.GetObject().GetComponentsInChildren<brelvin::SingleScoreModel>(true))
      if (score->MustPersist()) {
        EXPECT_EQ(score->Score(), before.at(score->Name())) << score->Name() << " as loaded";
      }
    for (std::size_t i = 0; i < player->Plans->Cards.Count(); ++i)
      EXPECT_EQ(second.Plans->Cards[i]->ScoreStatus(), player->Plans->Cards[i]->ScoreStatus())
          << "plan " << i;

    // The next turn end recomputes everything to the same figures.
    second.ComputeAllScores();
    Advance(0.5, 0.05);
    const auto after = Scores(second);
    for (const auto& [name, score] : before) EXPECT_EQ(after.at(name), score) << name << " recomputed";
  }

  testing_support::TempFolder temp{"brelvin-finished"};
  fs::path folder = temp.Path();
};

TEST_F(FinishedSheetAfterRestart, StandardSheet) {
  PlayStandardSheet();
  ASSERT_EQ(Total().Score(), 111);
  ExpectTheSameScoresAfterARestart();
}

TEST_F(FinishedSheetAfterRestart, HalloweenSheet) {
  PlayHalloweenSheet();
  ASSERT_EQ(Total().Score(), 18);
  ExpectTheSameScoresAfterARestart();
}

}  // namespace
