/*
 * Builds the press handler around the ScoreModelBase held in Score; with no score there, nullptr
 * is returned and no handler exists.
 */
#include "game/flow/PlanSelectionBehaviour.h"

#include "game/scoring/ScoreModelBase.h"

namespace brelvin {

std::unique_ptr<PlanSelectionHandler> PlanSelectionBehaviour::BuildSelectionHandler(
    GameStateControllerBase& gameStateController, SelectableItem& selectable) {
  ScoreModelBase* model = Score.Get();
  if (!model) return nullptr;
  return std::make_unique<PlanSelectionHandler>(gameStateController, selectable, *model);
}

}  // namespace brelvin
