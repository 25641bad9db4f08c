#pragma once

#include "game/flow/GameStepBase.h"

#include <string>

namespace brelvin {

// The game is over: the end-of-game scores are computed and the score board opens on the final score. A
// restart (or a turn card) starts again from here.
class GameEndGameStep : public GameStepBase {
 public:
  using GameStepBase::GameStepBase;

  bool CanUndo() const override { return false; }
  bool CanRestart() const override { return true; }
  bool MustValidate() const override { return false; }
  std::string Description() const override;

  void Init() override;
  void ComputeFinalScore();
};

}  // namespace brelvin
