/*
 * Opens a two-way choice on a score box's own model when the box is pressed, using the step's
 * score indicator and panel.
 */
#include "game/flow/CheckableSelectionHandler.h"

#include "core/interaction/CheckableImageController.h"
#include "core/models/CheckableModel.h"
#include "engine/scene/Object.h"

#include <stdexcept>

namespace brelvin {

namespace {
// Called while the base class is being built, before `_box` is set, so it works from the
// constructor's argument. The base needs a reference, so a box without a selectable item stops the
// construction with an exception.
SelectableItem& SelectableOf(CheckableImageController& box) {
  SelectableItem* item = box.GetObject().GetComponent<SelectableItem>();
  if (!item) throw std::logic_error("a score box view without its selectable item");
  return *item;
}
}  // namespace

CheckableSelectionHandler::CheckableSelectionHandler(ISelectionGameStep& gameStep,
                                                     CheckableImageController& box)
    : SelectionHandlerBase(gameStep, SelectableOf(box), gameStep.ScoreSelectionIndicator(),
                           gameStep.ScoreSelectorPanel()),
      _box(box) {}

void CheckableSelectionHandler::OnItemSelected() {
  // The model is asked for at each press; if the box or its model is gone, no panel opens.
  CheckableImageController* box = _box.Get();
  CheckableModel* model = box ? box->Model() : nullptr;
  if (model && Selectable()) CreateSelectorPanelFromSelectable(*Selectable(), model, 1, true);
}

}  // namespace brelvin
