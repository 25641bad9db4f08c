/*
 * Opens a selector panel over the temp agency's score boxes when they are pressed. The base class
 * is given the game step's score indicator and score panel, and the press builds the panel from
 * the template, with the model itself as its selector model.
 */
#include "game/flow/TempAgencyScoreChecksSelectionHandler.h"
#include "core/interaction/SelectorController.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"

#include <memory>
#include <string>

namespace brelvin {

TempAgencyScoreChecksSelectionHandler::TempAgencyScoreChecksSelectionHandler(
    ISelectionGameStep& gameStep, SelectableItem& selectable, TempAgencyScoreChecksModel& model)
    : SelectionHandlerBase(gameStep, selectable, gameStep.ScoreSelectionIndicator(),
                           gameStep.ScoreSelectorPanel()),
      _model(&model) {}

void TempAgencyScoreChecksSelectionHandler::OnItemSelected() {
  // The model is looked up at each press, so a press without one opens nothing.
  if (!_model.Get() || !Selectable()) return;
  CreatePanelFromSelectable<SelectorController, ISelectorModel>(kPanelTemplate, SelectorPanel(),
                                                                *Selectable(), _model.Get(), 1, true, 0, 0);
}

}  // namespace brelvin
