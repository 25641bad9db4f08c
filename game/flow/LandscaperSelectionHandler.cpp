/*
 * Answers a press on a street's parks by opening an add/remove panel bound to the landscaper
 * model. Model and item are looked up at press time, and if either is missing the press does
 * nothing.
 */
#include "game/flow/LandscaperSelectionHandler.h"
#include "core/interaction/SelectorController.h"
#include "game/scoring/LandscaperModel.h"

#include <memory>
#include <string>

namespace brelvin {

LandscaperSelectionHandler::LandscaperSelectionHandler(ISelectionGameStep& gameStep,
                                                       SelectableItem& selectable, LandscaperModel& model)
    : SelectionHandlerBase(gameStep, selectable, gameStep.MapSelectionIndicator(),
                           gameStep.MapSelectorPanel()),
      _model(&model) {}

void LandscaperSelectionHandler::OnItemSelected() {
  if (!_model.Get() || !Selectable()) return;
  CreateAddRemovePanelFromSelectable(*Selectable(), _model.Get(), 1);
}

}  // namespace brelvin
