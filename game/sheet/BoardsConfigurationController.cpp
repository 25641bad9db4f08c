/*
 * Shows two score boards according to the selected map; with no map both are hidden, and without a
 * model they stay as they are.
 */
#include "game/sheet/BoardsConfigurationController.h"

#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/SheetViewElements.h"

namespace brelvin {

void BoardsConfigurationController::Refresh(bool /*setup*/) {
  GameConfigurationModel* configuration = Model();
  if (!configuration) return;
  const MapConfigurationModel* map = configuration->SelectedMap();
  ShowElement(EggScore, map && map->HasEggScore());
  ShowElement(DoomsdayScore, map && map->HasDoomsdayScore());
}

}  // namespace brelvin
