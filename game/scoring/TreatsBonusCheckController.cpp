/*
 * Shows the state of one printed score, picked by TargetIndex, with two images set independently
 * from the model: one for kept, one for struck.
 */
#include "game/scoring/TreatsBonusCheckController.h"

#include "engine/ui/Image.h"

namespace brelvin {

void TreatsBonusCheckController::Refresh(bool /*setup*/) {
  const TreatsBonusesModel* model = Model();
  if (!model) return;
  if (engine::Image* selection = SelectionImage.Get())
    selection->SetEnabled(model->SelectedIndex() == TargetIndex);
  if (engine::Image* stroke = StrokeImage.Get()) stroke->SetEnabled(model->GetStroke(TargetIndex));
}

}  // namespace brelvin
