#pragma once

#include "core/interaction/IAddOrRemoveModel.h"
#include "core/models/CheckableModelArray.h"
#include "core/models/ModelBase.h"
#include "game/sheet/IEndGameScoreHolder.h"
#include "game/sheet/IScoreHolder.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace brelvin {

class PlayerModel;
class ScoreModelBase;
class TempAgencyScoreChecksModel;

// The temps hired (one box each, in hiring order) and the score boxes of which the player keeps one.
class TempAgencyModel : public ModelBase,
                        public IAddOrRemoveModel,
                        public IScoreHolder,
                        public IEndGameScoreHolder {
 public:
  // Layout data.
  engine::Ref<ScoreModelBase> Score;
  CheckableModelArray Checks;
  engine::Ref<TempAgencyScoreChecksModel> ScoreChecks;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Score", Score}, {"ScoreChecks", ScoreChecks}}; }
  // The points of each rank of the end-of-game ranking, first rank first; the last entry stands for every
  // rank after it.
  std::vector<std::int32_t> RankScores{7, 4, 1};

  void Add() override;
  void Remove() override;
  // The kept score box's points: the one unticked score box, 0 with none or several unticked.
  void ComputeScore() override;

  // The number the ranking compares: the value of the first unticked temp box. A full track (the board's
  // forced tick can reach the locked last box) still ranks, above every track with a box left: one more than
  // its last box's value. None for a track without boxes.
  std::optional<std::int32_t> TempsHiredKey() const;
  // Ranks the players by temps hired (equal keys share a rank) and writes the current player's rank score;
  // 0 when the current player has no key.
  void ComputeEndGame(PlayerModel& currentPlayer, const std::vector<PlayerModel*>& allPlayers) override;

 protected:
  void OnValidate() override;

 private:
  engine::rx::Subscription _anyPropertyChanged;
};

}  // namespace brelvin
