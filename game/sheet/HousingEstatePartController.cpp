/*
 * Redraws a house's estate mark from its model: the mark shows while set, at half opacity while
 * temporary, and the overlay shows while the part can be selected.
 */
#include "game/sheet/HousingEstatePartController.h"

#include "engine/scene/Object.h"
#include "engine/ui/CanvasGroup.h"
#include "game/sheet/SheetViewElements.h"

namespace brelvin {

void HousingEstatePartController::Refresh(bool /*setup*/) {
  HousingEstatePartModel* model = Model();
  engine::CanvasGroup* group = PartCanvasGroup.Get();
  if (!model || !PartImage || !group) return;
  group->SetAlpha(model->IsTemporary() ? 0.5f : 1.0f);
  ShowElement(PartImage, model->IsSet());
  ShowElement(Overlay, model->CanSelect());
}

}  // namespace brelvin
