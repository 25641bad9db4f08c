/*
 * Runs the end of a turn as one asynchronous sequence: hide the cards, compute the scores, show
 * the completed plans, then move to the next step. Init only starts it and does not wait. After a
 * wait the sequence goes on only if the controller still exists and this step is still the current
 * one, so a step that was replaced meanwhile moves nothing on.
 */
#include "game/flow/TurnEndGameStep.h"

#include "core/animation/TaskUtil.h"
#include "engine/log/Log.h"
#include "game/flow/CardSelectionGameStep.h"
#include "game/flow/GameEndGameStep.h"
#include "game/flow/GameStateController.h"
#include "game/flow/TurnCardController.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlanScoreStatus.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"

#include <exception>
#include <vector>

namespace brelvin {

std::string TurnEndGameStep::Description() const {
  return Instruction("step_turn_end", "Fin du tour");
}

void TurnEndGameStep::Init() {
  (void)Run();
}

engine::async::Task<void> TurnEndGameStep::Run() {
  // Holds the step itself alive across the waits; the controller is only watched through `alive`,
  // which has to be tested again after each one.
  std::shared_ptr<GameStepBase> keep = Self();
  engine::Ref<GameStateController> alive(&Controller());
  SetSequenceRunning(true);
  std::vector<engine::async::Task<void>> hides;
  // A copy, so a change to the controller's list during the waits cannot disturb the loop.
  const std::vector<engine::Ref<TurnCardController>> cards = alive->TurnCards;
  for (const auto& ref : cards) {
    TurnCardController* card = ref.Get();
    if (!card) continue;
    // Collected rather than awaited, so the fades can overlap: three cards start about 0, 0.15 and
    // 0.3 s in, and all are awaited together below.
    hides.push_back(card->Hide());
    co_await TaskUtil::Delay(HideSeconds, *alive);
    if (!alive || !IsCurrent()) co_return;
  }
  co_await engine::async::WhenAll(std::move(hides));
  if (!alive || !IsCurrent()) co_return;
  try {
    co_await ComputeScore();
  } catch (const std::exception& e) {
    engine::Log::Error("The turn end stopped: {}", e.what());
    co_return;
  }
  if (!alive || !IsCurrent()) co_return;
  SetSequenceRunning(false);
  if (HasGameEnded())
    (void)alive->MoveToStep(std::make_shared<GameEndGameStep>(*alive));
  else
    (void)alive->MoveToStep(std::make_shared<CardSelectionGameStep>(*alive, alive->InitialCardState));
}

// Finds the completed plans by listening: while the scores are computed, each card that raises
// "ScoreStatus" is appended to `solved`, which gives the order in which they are shown.
engine::async::Task<void> TurnEndGameStep::ComputeScore() {
  std::shared_ptr<GameStepBase> keep = Self();
  engine::Ref<GameStateController> alive(&Controller());
  PlayerModel* player = alive->LocalPlayer.Get();
  if (!player) co_return;
  std::vector<engine::Ref<PlanCardModel>> solved;
  engine::rx::CompositeSubscription watch;
  for (PlanCardModel* card : player->Plans->Cards) {
    if (!card) continue;
    engine::Ref<PlanCardModel> ref(card);
    watch.Add(card->PropertyObservable().Subscribe([&solved, ref](const std::string& name) {
      if (name == "ScoreStatus" && ref) solved.push_back(ref);
    }));
  }
  // The one computation of the turn that may complete a plan.
  player->Plans->CanCompletePlans = true;
  player->ComputeAllScores();
  // Must come before the first wait: a status raised while a plan is shown would otherwise grow
  // `solved` during the loop over it.
  watch.Dispose();
  for (const auto& ref : solved) {
    if (!alive || !IsCurrent()) co_return;
    if (PlanCardModel* card = ref.Get()) co_await ScorePlan(*card);
  }
}

// Showing a plan is left to a callback of the controller; when none is set, this completes at
// once.
engine::async::Task<void> TurnEndGameStep::ScorePlan(PlanCardModel& planCard) {
  std::shared_ptr<GameStepBase> keep = Self();
  engine::Ref<GameStateController> alive(&Controller());
  if (!alive->ShowCompletedPlan) co_return;
  co_await alive->ShowCompletedPlan(planCard);
}

// One player meeting an end condition ends the game for all.
bool TurnEndGameStep::HasGameEnded() const {
  for (const PlayerModel* player : Controller().AllPlayers())
    if (player && HasGameEnded(*player)) return true;
  return false;
}

bool TurnEndGameStep::HasGameEnded(const PlayerModel& player) {
  if (player.Refusal->RefusalCount() > 2) return true;
  // Assumed full until one open house is found, so a single house without number, roundabout or
  // infestation is enough to clear it.
  bool full = true;
  for (const LocationRowModel* street : player.Locations->Rows) {
    if (!street) continue;
    for (const LocationModel* house : street->Locations)
      if (house && !house->HasStreetNumber() && !house->IsRoundabout() && !house->IsInfested()) full = false;
  }
  if (full) return true;
  return player.Plans->AllDone();
}

}  // namespace brelvin
