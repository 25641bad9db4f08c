/*
 * Flips the model's pushed state on a press and shows that state as the opacity of a canvas group.
 */
#include "game/scoring/ToggleButtonController.h"

#include "engine/ui/CanvasGroup.h"

namespace brelvin {

void ToggleButtonController::OnPushed() {
  // Only the model changes here; the opacity is set in Refresh.
  if (IToggleModel* model = Model()) model->SetIsPushed(!model->IsPushed());
}

void ToggleButtonController::Refresh(bool /*setup*/) {
  IToggleModel* model = Model();
  engine::CanvasGroup* group = CanvasGroup.Get();
  if (!model || !group) return;
  group->SetAlpha(model->IsPushed() ? 1.0f : ReleasedAlpha);
}

}  // namespace brelvin
