/*
 * Switches a house's map marks to those the selected map uses. With no map selected it goes on as
 * for the standard map; the bunker mark is then hidden too, as it follows the map's doomsday score
 * and not its type.
 */
#include "game/sheet/LocationConfigurationController.h"

#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/SheetViewElements.h"

namespace brelvin {

void LocationConfigurationController::Refresh(bool /*setup*/) {
  GameConfigurationModel* configuration = Model();
  if (!configuration || !BunkerCapacity) return;
  const MapConfigurationModel* map = configuration->SelectedMap();
  const MapType type = map ? map->Type() : MapType::Standard;
  ShowElement(BunkerCapacity, map && map->HasDoomsdayScore());
  ShowElement(Barricade, type == MapType::Zombie);
  ShowElement(Infested, type == MapType::Zombie);
  ShowElement(Eggs, type == MapType::EasterEggHunt);
  ShowElement(IceCreams, type == MapType::IceCreamTruck);
  ShowElement(Garland, type == MapType::Winter);
  ShowElement(TricksOrTreats, type == MapType::Halloween);
}

}  // namespace brelvin
