/*
 * Switches Target on or off by the type of the map selected in the configuration. Wire subscribes
 * Apply to the configuration's property changes, and Apply works the state out afresh each time.
 */
#include "game/scoring/ShowOnMapType.h"

#include "engine/scene/Object.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"

#include <algorithm>
#include <string>

namespace brelvin {

void ShowOnMapType::Wire() {
  // The old subscription goes first, so wiring again does not leave two callbacks running Apply.
  _sub.Dispose();
  if (GameConfigurationModel* configuration = Configuration.Get())
    _sub = configuration->PropertyObservable().Subscribe([this](const std::string&) { Apply(); });
  Apply();
}

void ShowOnMapType::Apply() {
  engine::Object* target = Target.Get();
  if (!target) return;
  const GameConfigurationModel* configuration = Configuration.Get();
  const MapConfigurationModel* map = configuration ? configuration->SelectedMap() : nullptr;
  // Without a configuration or a selected map, or with empty Types, the target is hidden.
  target->SetActive(map && std::find(Types.begin(), Types.end(), map->Type()) != Types.end());
}

}  // namespace brelvin
