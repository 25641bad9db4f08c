/*
 * Turns the model's choice into five images, where choosing one option shows its tick together
 * with the other option's cross.
 */
#include "game/scoring/TricksBonusController.h"

#include "engine/ui/Image.h"

namespace brelvin {

void TricksBonusController::Refresh(bool /*setup*/) {
  const TricksBonusModel* model = Model();
  if (!model) return;
  // Index 2 shows FirstBonusOK and SecondBonusKO, index 1 only Stroke, and index 0 none.
  const bool first = model->FirstBonusSelected();
  const bool second = model->SecondBonusSelected();
  if (engine::Image* i = FirstBonusOK.Get()) i->SetEnabled(first);
  if (engine::Image* i = FirstBonusKO.Get()) i->SetEnabled(second);
  if (engine::Image* i = SecondBonusOK.Get()) i->SetEnabled(second);
  if (engine::Image* i = SecondBonusKO.Get()) i->SetEnabled(first);
  if (engine::Image* i = Stroke.Get()) i->SetEnabled(model->IsStroked());
}

}  // namespace brelvin
