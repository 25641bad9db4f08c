/*
 * Turns a three-state bonus into the visibility of two images.
 */
#include "game/scoring/CreamConeBonusCheckController.h"

#include "engine/ui/Image.h"

namespace brelvin {

void CreamConeBonusCheckController::Refresh(bool /*setup*/) {
  const CreamConeBonusModel* model = Model();
  if (!model) return;
  const std::optional<bool> checked = model->IsChecked();
  // An empty optional equals neither true nor false, so an undecided bonus turns both images off.
  if (engine::Image* selection = SelectionImage.Get()) selection->SetEnabled(checked == true);
  if (engine::Image* stroke = StrokeImage.Get()) stroke->SetEnabled(checked == false);
}

}  // namespace brelvin
