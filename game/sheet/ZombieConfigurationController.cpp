/*
 * Switches four scene objects together, according to the selected map's type.
 */
#include "game/sheet/ZombieConfigurationController.h"

#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/SheetViewElements.h"

namespace brelvin {

void ZombieConfigurationController::Refresh(bool /*setup*/) {
  GameConfigurationModel* configuration = Model();
  // Without a model the four stay as they were.
  if (!configuration) return;
  const MapConfigurationModel* map = configuration->SelectedMap();
  // False also when no map is selected, which hides all four.
  const bool zombie = map && map->Type() == MapType::Zombie;
  ShowElement(LeftZombies, zombie);
  ShowElement(RightZombies, zombie);
  ShowElement(MoveLeftZombies, zombie);
  ShowElement(MoveRightZombies, zombie);
}

}  // namespace brelvin
