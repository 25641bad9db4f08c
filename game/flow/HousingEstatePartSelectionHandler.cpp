/*
 * Turns a press on an estate part into a selector panel bound to that part's model. The base class
 * holds the part's selectable item, CanSelect turns the press down while the pointer is locked,
 * and OnItemSelected opens the panel.
 */
#include "game/flow/HousingEstatePartSelectionHandler.h"

#include "core/interaction/PointerLocker.h"
#include "game/sheet/HousingEstatePartController.h"
#include "game/sheet/HousingEstatePartModel.h"

#include <stdexcept>

namespace brelvin {

namespace {
SelectableItem& SelectableOf(HousingEstatePartController& part) {
  SelectableItem* item = part.Selectable.Get();
  // Called from the constructor's base initialiser, so a view without an item throws before a
  // handler exists.
  if (!item) throw std::logic_error("an estate-part view without its selectable item");
  return *item;
}
}  // namespace

HousingEstatePartSelectionHandler::HousingEstatePartSelectionHandler(ISelectionGameStep& gameStep,
                                                                     HousingEstatePartController& part)
    : SelectionHandlerBase(gameStep, SelectableOf(part), gameStep.MapSelectionIndicator(),
                           gameStep.MapSelectorPanel()),
      _part(part) {}

bool HousingEstatePartSelectionHandler::CanSelect() const {
  const SelectableItem* item = Selectable();
  return item && !PointerLocker::Instance(item->Context()).IsLocked();
}

void HousingEstatePartSelectionHandler::OnItemSelected() {
  HousingEstatePartController* part = _part.Get();
  // View and model are looked up at press time; if either is missing, nothing opens.
  HousingEstatePartModel* model = part ? part->Model() : nullptr;
  if (model && Selectable()) CreateSelectorPanelFromSelectable(*Selectable(), model, kLimitScreenRatio, true);
}

}  // namespace brelvin
