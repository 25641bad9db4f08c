/*
 * Opens a generic selector panel on the map when a trick bonus is pressed, then fills it with the
 * pictures the bonus's model lists. The model serves directly as the selector model.
 */
#include "game/flow/TricksBonusSelectionHandler.h"
#include "core/interaction/SelectorController.h"
#include "game/scoring/TricksBonusModel.h"

#include <memory>
#include <string>

namespace brelvin {

TricksBonusSelectionHandler::TricksBonusSelectionHandler(ISelectionGameStep& gameStep,
                                                         SelectableItem& selectable, TricksBonusModel& model)
    : SelectionHandlerBase(gameStep, selectable, gameStep.MapSelectionIndicator(),
                           gameStep.MapSelectorPanel()),
      _model(&model) {}

void TricksBonusSelectionHandler::OnItemSelected() {
  if (!_model.Get() || !Selectable()) return;
  SelectorController& panel = CreateGenericSelectorPanelFromSelectable(*Selectable(), _model.Get(), 1, true);
  const auto& sprites = _model->OptionSprites;
  // The names are copied in the model's order, which decides which picture stands for which
  // option.
  panel.SetItems(std::vector<std::string>(sprites.begin(), sprites.end()));
}

}  // namespace brelvin
