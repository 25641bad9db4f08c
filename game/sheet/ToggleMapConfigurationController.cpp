/*
 * Gives a list of objects one shared visibility, worked out from the selected map on each refresh.
 */
#include "game/sheet/ToggleMapConfigurationController.h"

#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/SheetViewElements.h"

namespace brelvin {

void ToggleMapConfigurationController::Refresh(bool /*setup*/) {
  GameConfigurationModel* configuration = Model();
  // Without a model the objects keep their present visibility.
  if (!configuration) return;
  const MapConfigurationModel* map = configuration->SelectedMap();
  // No selected map counts as no match and hides them.
  const bool shown = map && map->Type() == MapType;
  for (const auto& object : Objects) ShowElement(object, shown);
}

}  // namespace brelvin
