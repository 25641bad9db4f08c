/*
 * Answers a press on a free-sheet fence by opening a selector panel on the fence's model;
 * CanSelect asks for an unlocked pointer and a model both allowed and selectable.
 */
#include "game/flow/FenceSelectionHandler.h"

#include "core/interaction/PointerLocker.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/FenceModel.h"

#include <stdexcept>

namespace brelvin {

namespace {
// The base constructor needs a reference, so a missing item must be caught here, before the base
// and _fence are initialised.
SelectableItem& SelectableOf(FenceController& fence) {
  SelectableItem* item = fence.Selectable.Get();
  if (!item) throw std::logic_error("a fence view without its selectable item");
  return *item;
}
}  // namespace

FenceSelectionHandler::FenceSelectionHandler(ISelectionGameStep& gameStep, FenceController& fence)
    : SelectionHandlerBase(gameStep, SelectableOf(fence), gameStep.MapSelectionIndicator(),
                           gameStep.MapSelectorPanel()),
      _fence(fence) {}

FenceModel* FenceSelectionHandler::Model() const {
  FenceController* fence = _fence.Get();
  return fence ? fence->Model() : nullptr;
}

// The item is tested first because the pointer lock is looked up through its context.
bool FenceSelectionHandler::CanSelect() const {
  const FenceModel* model = Model();
  const SelectableItem* item = Selectable();
  return item && !PointerLocker::Instance(item->Context()).IsLocked() && model && model->IsAllowed() &&
         model->CanSelect();
}

void FenceSelectionHandler::OnItemSelected() {
  if (FenceModel* model = Model(); model && Selectable())
    CreateSelectorPanelFromSelectable(*Selectable(), model, kLimitScreenRatio, true);
}

}  // namespace brelvin
