/*
 * Opens a selector panel on a bullet's own model when the bullet is pressed, then gives it the
 * pictures received at construction.
 */
#include "game/flow/BulletSelectionHandler.h"
#include "core/interaction/SelectorController.h"
#include "game/scoring/BulletModel.h"

#include <memory>
#include <string>

namespace brelvin {

BulletSelectionHandler::BulletSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                                               BulletModel& model, std::vector<engine::Sprite> options)
    : SelectionHandlerBase(gameStep, selectable, gameStep.MapSelectionIndicator(),
                           gameStep.MapSelectorPanel()),
      _model(&model),
      _options(std::move(options)) {}

void BulletSelectionHandler::OnItemSelected() {
  if (!_model.Get() || !Selectable()) return;
  // The model goes to the panel directly, with no delegate in between. The pictures can only be
  // set afterwards, on the panel this call returns.
  SelectorController& panel = CreateGenericSelectorPanelFromSelectable(*Selectable(), _model.Get(), 1, true);
  panel.SetItems(_options);
}

}  // namespace brelvin
