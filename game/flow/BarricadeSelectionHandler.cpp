/*
 * Turns a press on a barricade spot into a two-way choice: the house's flag is shown to the panel
 * as 0 or 1, and the picked value is written back to the house.
 */
#include "game/flow/BarricadeSelectionHandler.h"
#include "core/interaction/DelegateSelectorModel.h"
#include "core/interaction/SelectorController.h"
#include "game/sheet/LocationModel.h"

#include <memory>
#include <string>

namespace brelvin {

BarricadeSelectionHandler::BarricadeSelectionHandler(ISelectionGameStep& gameStep, SelectableItem& selectable,
                                                     LocationModel& model)
    : SelectionHandlerBase(gameStep, selectable, gameStep.MapSelectionIndicator(),
                           gameStep.MapSelectorPanel()),
      _model(&model) {}

void BarricadeSelectionHandler::OnItemSelected() {
  if (!_model.Get() || !Selectable()) return;
  // The two lambdas can run long after this call has returned, so they hold a Ref to the house and
  // test it each time. Once the house is gone, reading gives 0 and writing does nothing.
  engine::Ref<LocationModel> house(_model.Get());
  auto model =
      std::make_shared<DelegateSelectorModel>([house] { return house && house->HasBarricade() ? 1 : 0; },
                                              [house](std::int32_t value) {
                                                if (house) house->SetHasBarricade(value == 1);
                                              });
  CreateSelectorPanelFromSelectable(*Selectable(), model, 1, true);
}

}  // namespace brelvin
