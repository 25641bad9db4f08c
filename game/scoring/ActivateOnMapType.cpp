/*
 * Keeps a target's active flag equal to "the selected map has this type", recomputing it on every
 * property the configuration raises.
 */
#include "game/scoring/ActivateOnMapType.h"

#include "core/models/IActivable.h"
#include "engine/log/Log.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"

#include <string>

namespace brelvin {

void ActivateOnMapType::Wire() {
  _wired = true;
  if (!dynamic_cast<IActivable*>(Activable.Get()))
    engine::Log::Error("The Activable must be of type IActivable");
  // Dropped first, so wiring again never leaves two subscriptions.
  _sub.Dispose();
  if (!Configuration) return;
  _sub = Configuration->PropertyObservable().Subscribe([this](const std::string&) { Apply(); });
  Apply();
}

void ActivateOnMapType::Apply() {
  auto* activable = dynamic_cast<IActivable*>(Activable.Get());
  if (!activable || !Configuration) return;
  const MapConfigurationModel* map = Configuration->SelectedMap();
  // With no map selected the target is switched off.
  activable->SetIsActive(map && map->Type() == Type);
}

}  // namespace brelvin
