/*
 * Adds up the values of the ticked boxes and switches the score on or off with the selected map.
 * OnValidate sets up both paths: a box change recomputes the total, while a configuration change
 * only decides again whether the score is active.
 */
#include "game/scoring/BunkerScoreModel.h"

#include "core/models/CheckableModel.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"

#include <string>

namespace brelvin {

void BunkerScoreModel::ComputeScore() {
  std::int32_t total = 0;
  for (const CheckableModel* box : BunkerChecks)
    if (box && box->IsChecked()) total = WrappingAdd(total, box->CheckableValue().Value);
  Score->SetScore(total);
}

void BunkerScoreModel::OnValidate() {
  ModelBase::OnValidate();
  // Disposed first, so that validating again leaves one live subscription and not two.
  _sub.Dispose();
  _sub = OnAnyChildPropertyChanged(BunkerChecks).Subscribe([this](const std::string&) { ComputeScore(); });
  _configurationChanged.Dispose();
  _configurationChanged =
      Configuration->PropertyObservable().Subscribe([this](const std::string&) { FollowConfiguration(); });
  // Taken now too, not only at the configuration's next change (see the egg hunt).
  FollowConfiguration();
}

void BunkerScoreModel::FollowConfiguration() {
  const MapConfigurationModel* map = Configuration->SelectedMap();
  Score->SetIsActive(map && map->HasDoomsdayScore());
}

}  // namespace brelvin
