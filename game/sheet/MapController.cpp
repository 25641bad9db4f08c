/*
 * Shows the selected map's picture whenever the view refreshes, provided both the image and the
 * configuration are linked.
 */
#include "game/sheet/MapController.h"

#include "engine/ui/Image.h"
#include "game/sheet/MapConfigurationModel.h"

namespace brelvin {

void MapController::Refresh(bool /*setup*/) {
  engine::Image* background = Background.Get();
  GameConfigurationModel* configuration = Model();
  if (!background || !configuration) return;
  // With no map selected, the previous picture stays.
  if (const MapConfigurationModel* map = configuration->SelectedMap())
    background->SetSprite("Sprites/" + map->MapPath);
}

}  // namespace brelvin
