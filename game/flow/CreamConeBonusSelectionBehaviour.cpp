/*
 * Builds the handler for a press on a cream-cone bonus, giving it a copy of Options, and returns
 * null while no model is attached.
 */
#include "game/flow/CreamConeBonusSelectionBehaviour.h"

#include "game/scoring/CreamConeBonusModel.h"

namespace brelvin {

std::unique_ptr<CreamConeBonusSelectionHandler> CreamConeBonusSelectionBehaviour::BuildSelectionHandler(
    GameStateControllerBase& gameStateController, SelectableItem& selectable) {
  CreamConeBonusModel* model = Model.Get();
  if (!model) return nullptr;
  return std::make_unique<CreamConeBonusSelectionHandler>(gameStateController, selectable, *model, Options);
}

}  // namespace brelvin
