/*
 * Puts a pool display between the validation of a number and the base class's move to the effect.
 * A house without a pool goes straight on; otherwise a coroutine opens the board, recounts the
 * score, starts closing the board and then makes that same move.
 */
#include "game/flow/PoolLocationSelectionGameStep.h"

#include "core/animation/TaskUtil.h"
#include "game/flow/GameStateController.h"
#include "game/scoring/PoolBoardController.h"
#include "game/scoring/PoolScoreModel.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/PlayerModel.h"

namespace brelvin {

void PoolLocationSelectionGameStep::MoveToEffectStep() {
  SetCanValidate(false);
  ResetCurrentValidation();
  LocationController* location = Controller().CurrentEditedLoc.Get();
  LocationModel* model = location ? location->Model() : nullptr;
  if (!model || !model->HasPool()) {
    LocationSelectionGameStep::MoveToEffectStep();
    return;
  }
  (void)ShowPool();
}

engine::async::Task<void> PoolLocationSelectionGameStep::ShowPool() {
  // Self keeps this step alive across the waits. The controller is only referenced, so each wait
  // is followed by a test of it and of the step still being current.
  std::shared_ptr<GameStepBase> keep = Self();
  engine::Ref<GameStateController> alive(&Controller());
  SetSequenceRunning(true);
  if (PoolBoardController* board = alive->PoolBoard.Get()) co_await board->StartAppear();
  if (!alive || !IsCurrent()) co_return;
  co_await TaskUtil::Delay(TickDelaySeconds, *alive);
  if (!alive || !IsCurrent()) co_return;
  if (PlayerModel* player = alive->LocalPlayer.Get()) player->Pool->ComputeScore();
  co_await TaskUtil::Delay(ShowSeconds, *alive);
  if (!alive || !IsCurrent()) co_return;
  if (PoolBoardController* board = alive->PoolBoard.Get()) (void)board->StartDisappear();
  SetSequenceRunning(false);
  LocationSelectionGameStep::MoveToEffectStep();
}

}  // namespace brelvin
