/*
 * Switches a circle by the egg count: with Min 6 and Max 10, 9 eggs show it and 10 do not.
 */
#include "game/scoring/EggCheckController.h"

#include "engine/ui/Image.h"

namespace brelvin {

void EggCheckController::Refresh(bool /*setup*/) {
  const EasterEggHuntScoreModel* model = Model();
  engine::Image* circle = Circle.Get();
  if (!model || !circle) return;
  const std::int32_t eggs = model->CollectedEggCount();
  circle->SetEnabled(Min <= eggs && eggs < Max);
}

}  // namespace brelvin
