/*
 * Makes the press handler for a trick bonus, or none when the layout gives no model, since the
 * handler takes it by reference.
 */
#include "game/flow/TricksBonusSelectionBehaviour.h"

#include "game/scoring/TricksBonusModel.h"

namespace brelvin {

std::unique_ptr<TricksBonusSelectionHandler> TricksBonusSelectionBehaviour::BuildSelectionHandler(
    GameStateControllerBase& gameStateController, SelectableItem& selectable) {
  TricksBonusModel* model = Model.Get();
  if (!model) return nullptr;
  return std::make_unique<TricksBonusSelectionHandler>(gameStateController, selectable, *model);
}

}  // namespace brelvin
