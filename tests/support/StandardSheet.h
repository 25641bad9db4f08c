#pragma once

#include "engine/scene/Object.h"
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
#include "game/sheet/PlayerModel.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

// The finished standard sheet of the scoring tests (worked out there by hand: 111 in all), for the tests that
// read it off the board. Header only: the programs that include it link the game.
namespace testing_support::standard_sheet {

// The streets, top to bottom: each house's number, left to right.
inline const std::vector<std::vector<int>>& Numbers() {
  static const std::vector<std::vector<int>> numbers = {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10},
                                                        {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                                                        {0, 1, 2, 3, 4, 5, 6, 7, 7, 8, 9, 10}};
  return numbers;
}
// Street and house (from 0) of each fence, pool and bis copy.
inline const std::vector<std::pair<int, int>>& FencesAfter() {
  static const std::vector<std::pair<int, int>> fences = {{0, 2}, {0, 5}, {1, 0}, {1, 5},
                                                          {2, 1}, {2, 5}, {2, 8}};
  return fences;
}
inline const std::vector<std::pair<int, int>>& Pools() {
  static const std::vector<std::pair<int, int>> pools = {{0, 2}, {0, 6}, {1, 3}, {2, 10}};
  return pools;
}
inline constexpr std::pair<int, int> kBis{2, 8};
// The agent's ticks per estate size, the parks per street, the temps hired, the score box kept, the refusals.
inline const std::vector<std::pair<int, int>>& AgentTicks() {
  static const std::vector<std::pair<int, int>> ticks = {{3, 2}, {4, 6}, {5, 1}};
  return ticks;
}
inline const std::vector<int>& Parks() {
  static const std::vector<int> parks = {2, 4, 1};
  return parks;
}
inline constexpr int kTemps = 5;
inline constexpr int kKeptScoreBox = 1;
inline constexpr int kRefusals = 2;

// The deal: the game's, not the player's.
inline void DealPlans(brelvin::PlayerModel& player) {
  auto& cards = player.Plans->Cards;
  cards[0]->Apply(brelvin::PlanCardValue(8, 4, {3, 3, 3}));
  cards[1]->Apply(brelvin::PlanCardValue(13, 7, {1, 4, 5}));
  cards[2]->Apply(brelvin::PlanCardValue(6, 3, {2, 5}));
}

// What the board reads for it: each row's number, then the total.
inline const std::vector<std::pair<std::string, std::string>>& BoardRows() {
  static const std::vector<std::pair<std::string, std::string>> rows = {
      {"Row Plans", "27"},     {"Row Estates 1", "1"},  {"Row Estates 2", "2"}, {"Row Estates 3", "20"},
      {"Row Estates 4", "16"}, {"Row Estates 5", "12"}, {"Row Estates 6", "0"}, {"Row Parks", "20"},
      {"Row Pools", "13"},     {"Row TempAgency", "4"}, {"Row Bis", "-1"},      {"Row Refusals", "-3"},
      {"Row Roundabouts", "0"}};
  return rows;
}
inline constexpr const char* kTotal = "111";

// The whole sheet written straight into the models.
inline void Play(brelvin::PlayerModel& player) {
  auto house = [&](int row, int index) -> brelvin::LocationModel& {
    return *player.Locations->Rows[static_cast<std::size_t>(row)]->GetLocation(index);
  };
  for (std::size_t row = 0; row < Numbers().size(); ++row)
    for (std::size_t i = 0; i < Numbers()[row].size(); ++i)
      house(static_cast<int>(row), static_cast<int>(i)).SetStreetNumber(Numbers()[row][i]);
  for (auto [row, index] : FencesAfter()) house(row, index).Fence()->SetIsSet(true);
  for (auto [row, index] : Pools()) house(row, index).SetIsPoolValid(true);
  house(kBis.first, kBis.second).SetIsBis(true);
  DealPlans(player);
  auto model = [&](const std::string& path) -> engine::Object& { return *player.GetObject().Find(path); };
  for (auto [size, times] : AgentTicks())
    for (int i = 0; i < times; ++i)
      model("RealEstate/RealEstate " + std::to_string(size))
          .GetComponent<brelvin::RealEstateTypeModel>()
          ->Add();
  for (std::size_t row = 0; row < Parks().size(); ++row)
    for (int i = 0; i < Parks()[row]; ++i)
      model("Parks/Parks " + std::to_string(row)).GetComponent<brelvin::LandscaperModel>()->Add();
  for (int i = 0; i < kTemps; ++i) player.TempAgency->Add();
  player.TempAgency->ScoreChecks->SetSelectedIndex(kKeptScoreBox);
  for (int i = 0; i < kRefusals; ++i) player.Refusal->Add();
}

}  // namespace testing_support::standard_sheet
