#include "game/sheet/FenceController.h"

#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "game/sheet/SheetViewElements.h"

namespace brelvin {

void FenceController::ResetFence() {
  if (FenceModel* model = Model()) {
    model->SetIsTemporary(false);
    model->SetIsSet(false);
    // A roundabout's closed side is the roundabout's, not the player's mark: it stays closed.
  }
  Refresh(true);
}

void FenceController::Refresh(bool /*setup*/) {
  FenceModel* model = Model();
  engine::CanvasGroup* group = FenceCanvasGroup.Get();
  if (!model || !FenceImage || !group) return;
  group->SetAlpha(model->IsTemporary() ? 0.5f : 1.0f);
  ShowElement(FenceImage, model->IsSetOrRoundaboutOrInfested());
  ShowElement(ForbiddenImage, !model->IsAllowed());
  // Infestation closed this fence on the zombie map for good.
  const bool lost = model->IsMapType(MapType::Zombie) && model->IsInfested();
  ShowElement(Overlay, model->CanSelect() && !lost);
}

}  // namespace brelvin
