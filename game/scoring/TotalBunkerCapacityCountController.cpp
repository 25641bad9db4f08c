/*
 * Shows the total bunker capacity as text, but only while the selected map has a doomsday score.
 * The text depends on both the locations and the map, so the configuration is observed besides the
 * model.
 */
#include "game/scoring/TotalBunkerCapacityCountController.h"

#include "engine/ui/Text.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"

#include <string>

namespace brelvin {

void TotalBunkerCapacityCountController::Start() {
  ControllerBase<LocationsModel>::Start();
  _configObs.Dispose();
  if (GameConfigurationModel* configuration = Configuration.Get())
    _configObs =
        configuration->PropertyObservable().Subscribe([this](const std::string&) { Refresh(false); });
}

void TotalBunkerCapacityCountController::Refresh(bool /*setup*/) {
  const LocationsModel* model = Model();
  engine::Text* text = BunkerCapacityText.Get();
  if (!model || !text) return;
  const GameConfigurationModel* configuration = Configuration.Get();
  const MapConfigurationModel* map = configuration ? configuration->SelectedMap() : nullptr;
  // Other maps, or no selected map, get an empty text, so no number from an earlier map stays on
  // show.
  text->SetText(map && map->HasDoomsdayScore() ? std::to_string(model->TotalBunkerCapacityCount())
                                               : std::string());
}

void TotalBunkerCapacityCountController::OnDestroy() {
  // The callback captures this, so the subscription must end with the controller.
  _configObs.Dispose();
  ControllerBase<LocationsModel>::OnDestroy();
}

}  // namespace brelvin
