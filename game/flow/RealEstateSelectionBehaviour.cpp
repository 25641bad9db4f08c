/*
 * Builds the handler that links a size's model to its selectable item and the controller; without
 * a model there is no handler.
 */
#include "game/flow/RealEstateSelectionBehaviour.h"

#include "game/scoring/RealEstateTypeModel.h"

namespace brelvin {

std::unique_ptr<RealEstateSelectionHandler> RealEstateSelectionBehaviour::BuildSelectionHandler(
    GameStateControllerBase& gameStateController, SelectableItem& selectable) {
  RealEstateTypeModel* model = Model.Get();
  if (!model) return nullptr;
  return std::make_unique<RealEstateSelectionHandler>(gameStateController, selectable, *model);
}

}  // namespace brelvin
