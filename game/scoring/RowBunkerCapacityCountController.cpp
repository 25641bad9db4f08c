/*
 * Shows one row's bunker capacity as text while the selected map has a doomsday score, and empties
 * the text otherwise. Start subscribes to the configuration, so a property change there runs
 * Refresh again; OnDestroy ends the subscription.
 */
#include "game/scoring/RowBunkerCapacityCountController.h"

#include "engine/ui/Text.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"

#include <string>

namespace brelvin {

void RowBunkerCapacityCountController::Start() {
  ControllerBase<LocationRowModel>::Start();
  // Ends an earlier subscription first, so a repeated Start does not refresh twice.
  _configObs.Dispose();
  if (GameConfigurationModel* configuration = Configuration.Get())
    _configObs =
        configuration->PropertyObservable().Subscribe([this](const std::string&) { Refresh(false); });
}

void RowBunkerCapacityCountController::Refresh(bool /*setup*/) {
  const LocationRowModel* model = Model();
  engine::Text* text = BunkerCapacityText.Get();
  if (!model || !text) return;
  const GameConfigurationModel* configuration = Configuration.Get();
  const MapConfigurationModel* map = configuration ? configuration->SelectedMap() : nullptr;
  text->SetText(map && map->HasDoomsdayScore() ? std::to_string(model->BunkerCapacityCount())
                                               : std::string());
}

void RowBunkerCapacityCountController::OnDestroy() {
  _configObs.Dispose();
  ControllerBase<LocationRowModel>::OnDestroy();
}

}  // namespace brelvin
