/*
 * Scores the temp agency in two ways that write the same Score. ComputeScore takes the points of
 * the score box left unticked and runs on every property change of ScoreChecks; ComputeEndGame
 * ranks the players by their temp boxes. The value written last is the one that stands.
 */
#include "game/scoring/TempAgencyModel.h"

#include "core/models/CheckableModelArrayOps.h"
#include "game/scoring/ScoreModelBase.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/sheet/PlayerModel.h"

#include <algorithm>
#include <string>

namespace brelvin {

void TempAgencyModel::Add() {
  CheckFirstUnchecked(Checks);
}

void TempAgencyModel::Remove() {
  UncheckLastChecked(Checks);
}

void TempAgencyModel::ComputeScore() {
  const CheckableModel* kept = nullptr;
  int unticked = 0;
  for (const CheckableModel* box : ScoreChecks->ScoreChecks)
    if (box && !box->IsChecked()) {
      kept = box;
      ++unticked;
    }
  // The pointer holds the last unticked box seen, so it names the kept box only when the count is
  // exactly one.
  Score->SetScore(unticked == 1 ? kept->CheckableValue().Value : 0);
}

std::optional<std::int32_t> TempAgencyModel::TempsHiredKey() const {
  const CheckableModel* last = nullptr;
  for (const CheckableModel* box : Checks) {
    if (!box) continue;
    // Boxes valued 0, 1 and 2 with only the first ticked give 1; with all three ticked the key is
    // 2 + 1 = 3.
    if (!box->IsChecked()) return box->CheckableValue().Value;
    last = box;
  }
  if (!last) return std::nullopt;
  return WrappingAdd(last->CheckableValue().Value, 1);
}

void TempAgencyModel::ComputeEndGame(PlayerModel& currentPlayer,
                                     const std::vector<PlayerModel*>& allPlayers) {
  std::vector<std::int32_t> keys;
  std::optional<std::int32_t> currentKey;
  bool currentFound = false;
  for (const PlayerModel* player : allPlayers) {
    if (!player) continue;
    const auto key = player->TempAgency->TempsHiredKey();
    if (!key) continue;
    keys.push_back(*key);
    if (player == &currentPlayer) {
      currentFound = true;
      currentKey = key;
    }
  }
  // A current player who is not in the list, or has no boxes, scores 0. The test for empty
  // RankScores also keeps size() - 1 below from wrapping.
  if (!currentFound || RankScores.empty()) {
    Score->SetScore(0);
    return;
  }
  // Equal keys share a rank: the rank is one more than the number of distinct keys above the player's.
  std::sort(keys.begin(), keys.end(), std::greater<>());
  keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
  // Keys 5, 5, 3, 2 shrink to 5, 3, 2, so a player with 3 has index 1 and scores 4 with the
  // default RankScores. A fourth distinct key would have index 3, which is held at 2 and scores 1.
  const auto rank = static_cast<std::size_t>(std::find(keys.begin(), keys.end(), *currentKey) - keys.begin());
  Score->SetScore(RankScores[std::min(rank, RankScores.size() - 1)]);
}

void TempAgencyModel::OnValidate() {
  ModelBase::OnValidate();
  _anyPropertyChanged.Dispose();
  _anyPropertyChanged =
      ScoreChecks->PropertyObservable().Subscribe([this](const std::string&) { ComputeScore(); });
}

}  // namespace brelvin
