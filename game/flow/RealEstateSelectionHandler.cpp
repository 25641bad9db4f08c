/*
 * Opens an add/remove panel with a step of 1 on an estate size's model when its item is pressed,
 * using the game step's score indicator and selector panel.
 */
#include "game/flow/RealEstateSelectionHandler.h"
#include "core/interaction/SelectorController.h"
#include "game/scoring/RealEstateTypeModel.h"

#include <memory>
#include <string>

namespace brelvin {

RealEstateSelectionHandler::RealEstateSelectionHandler(ISelectionGameStep& gameStep,
                                                       SelectableItem& selectable, RealEstateTypeModel& model)
    : SelectionHandlerBase(gameStep, selectable, gameStep.ScoreSelectionIndicator(),
                           gameStep.ScoreSelectorPanel()),
      _model(&model) {}

void RealEstateSelectionHandler::OnItemSelected() {
  // The model or the item may be gone by now; the press is then ignored.
  if (!_model.Get() || !Selectable()) return;
  CreateAddRemovePanelFromSelectable(*Selectable(), _model.Get(), 1);
}

}  // namespace brelvin
