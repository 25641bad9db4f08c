/*
 * Builds the handler for presses on a landscaper track. Without a model it returns null, because
 * the handler's constructor takes the model by reference.
 */
#include "game/flow/LandscaperSelectionBehaviour.h"

#include "game/scoring/LandscaperModel.h"

namespace brelvin {

std::unique_ptr<LandscaperSelectionHandler> LandscaperSelectionBehaviour::BuildSelectionHandler(
    GameStateControllerBase& gameStateController, SelectableItem& selectable) {
  LandscaperModel* model = Model.Get();
  if (!model) return nullptr;
  return std::make_unique<LandscaperSelectionHandler>(gameStateController, selectable, *model);
}

}  // namespace brelvin
