/*
 * Builds the press handler for one treats bonus from the layout data set on the behaviour.
 */
#include "game/flow/TreatsBonusSelectionBehaviour.h"

#include "game/scoring/TreatsBonusesModel.h"

namespace brelvin {

std::unique_ptr<TreatsBonusSelectionHandler> TreatsBonusSelectionBehaviour::BuildSelectionHandler(
    GameStateControllerBase& gameStateController, SelectableItem& selectable) {
  TreatsBonusesModel* model = Model.Get();
  // Without a model there is nothing to choose, so no handler is made.
  if (!model) return nullptr;
  return std::make_unique<TreatsBonusSelectionHandler>(gameStateController, selectable, *model, TargetIndex,
                                                       Options);
}

}  // namespace brelvin
