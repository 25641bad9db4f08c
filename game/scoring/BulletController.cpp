/*
 * Shows or hides two images from the bullet's two separate flags, so both show when it is
 * available and used.
 */
#include "game/scoring/BulletController.h"

#include "engine/ui/Image.h"

namespace brelvin {

void BulletController::Refresh(bool /*setup*/) {
  const BulletModel* model = Model();
  if (!model) return;
  if (engine::Image* available = AvailableImage.Get()) available->SetEnabled(model->IsAvailable());
  if (engine::Image* used = UsedImage.Get()) used->SetEnabled(model->IsUsed());
}

}  // namespace brelvin
