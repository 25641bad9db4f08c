#pragma once

#include "engine/async/Task.h"
#include "game/flow/GameStepBase.h"

#include <string>

namespace brelvin {

class PlanCardModel;
class PlayerModel;

// Every guided turn ends here: the cards are put away one after the other, every score is computed, each
// plan this turn completed is shown in the order it was completed, and either the next turn is dealt or the
// game ends.
class TurnEndGameStep : public GameStepBase {
 public:
  static constexpr double HideSeconds = 0.15;
  static constexpr double PlanShowSeconds = 0.5;

  using GameStepBase::GameStepBase;

  bool CanUndo() const override { return false; }
  bool MustValidate() const override { return false; }
  std::string Description() const override;

  void Init() override;

  engine::async::Task<void> ComputeScore();
  engine::async::Task<void> ScorePlan(PlanCardModel& planCard);
  bool HasGameEnded() const;
  // Three refusals, a full sheet (a roundabout or an overrun house counts as filled: nothing can be written
  // there), or every plan scored.
  static bool HasGameEnded(const PlayerModel& player);

 private:
  engine::async::Task<void> Run();
};

}  // namespace brelvin
