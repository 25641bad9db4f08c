/*
 * Turns a press on the temps hired into an add and remove panel. The constructor binds the
 * selectable to the score sheet's indicator and panel, and the press hands the model straight to
 * that panel, so no count is kept here.
 */
#include "game/flow/TempAgencyTempChecksSelectionHandler.h"
#include "core/interaction/SelectorController.h"
#include "game/scoring/TempAgencyModel.h"

#include <memory>
#include <string>

namespace brelvin {

TempAgencyTempChecksSelectionHandler::TempAgencyTempChecksSelectionHandler(ISelectionGameStep& gameStep,
                                                                           SelectableItem& selectable,
                                                                           TempAgencyModel& model)
    : SelectionHandlerBase(gameStep, selectable, gameStep.ScoreSelectionIndicator(),
                           gameStep.ScoreSelectorPanel()),
      _model(&model) {}

void TempAgencyTempChecksSelectionHandler::OnItemSelected() {
  // Both are dereferenced below, so a press with either one gone is ignored.
  if (!_model.Get() || !Selectable()) return;
  CreateAddRemovePanelFromSelectable(*Selectable(), _model.Get(), 1);
}

}  // namespace brelvin
