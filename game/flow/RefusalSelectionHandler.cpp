/*
 * Opens an add/remove panel with a step of 1 on the refusal model when its item is pressed,
 * through the game step's score indicator and selector panel.
 */
#include "game/flow/RefusalSelectionHandler.h"
#include "core/interaction/SelectorController.h"
#include "game/scoring/RefusalModel.h"

#include <memory>
#include <string>

namespace brelvin {

RefusalSelectionHandler::RefusalSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                                                 RefusalModel& model)
    : SelectionHandlerBase(gameStep, selectable, gameStep.ScoreSelectionIndicator(),
                           gameStep.ScoreSelectorPanel()),
      _model(&model) {}

void RefusalSelectionHandler::OnItemSelected() {
  // Without a live model and item there is nothing to change, so no panel opens.
  if (!_model.Get() || !Selectable()) return;
  CreateAddRemovePanelFromSelectable(*Selectable(), _model.Get(), 1);
}

}  // namespace brelvin
