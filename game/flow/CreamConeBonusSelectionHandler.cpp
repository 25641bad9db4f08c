/*
 * Opens a generic selector panel on a pressed cream-cone bonus and fills it with the sprites
 * handed over at construction.
 */
#include "game/flow/CreamConeBonusSelectionHandler.h"
#include "core/interaction/SelectorController.h"
#include "game/scoring/CreamConeBonusModel.h"

#include <memory>
#include <string>

namespace brelvin {

CreamConeBonusSelectionHandler::CreamConeBonusSelectionHandler(ISelectionGameStep& gameStep,
                                                               SelectableItem& selectable,
                                                               CreamConeBonusModel& model,
                                                               std::vector<engine::Sprite> options)
    : SelectionHandlerBase(gameStep, selectable, gameStep.MapSelectionIndicator(),
                           gameStep.MapSelectorPanel()),
      _model(&model),
      _options(std::move(options)) {}

void CreamConeBonusSelectionHandler::OnItemSelected() {
  // The model and the item are tracked rather than owned, so both are checked at each press; if
  // either is gone, no panel is built.
  if (!_model.Get() || !Selectable()) return;
  SelectorController& panel = CreateGenericSelectorPanelFromSelectable(*Selectable(), _model.Get(), 1, true);
  panel.SetItems(_options);
}

}  // namespace brelvin
