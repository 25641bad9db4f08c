#include "game/scoring/EasterEggHuntScoreModel.h"

#include "game/scoring/SingleScoreModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"

#include <string>

namespace brelvin {

std::int32_t EasterEggHuntScoreModel::PointsFor(std::int32_t eggs) const {
  std::int32_t points = 0;
  for (const Band& band : Bands)
    if (eggs >= band.Min) points = band.Points;
  return points;
}

void EasterEggHuntScoreModel::ComputeScore() {
  std::int32_t eggs = 0;
  for (const LocationRowModel* row : Locations->Rows) {
    if (!row) continue;
    for (const LocationModel* house : row->Locations)
      if (house) eggs += house->CollectedEggCount();
  }
  SetProperty(_collectedEggCount, eggs, "CollectedEggCount");
  Score->SetScore(PointsFor(eggs));
}

void EasterEggHuntScoreModel::OnValidate() {
  ModelBase::OnValidate();
  _configurationChanged.Dispose();
  _configurationChanged =
      Configuration->PropertyObservable().Subscribe([this](const std::string&) { FollowConfiguration(); });
  // The selected map is taken now as well: a sheet whose configuration has nothing to announce yet (a first
  // start, no save) must not count eggs on a map without an egg hunt.
  FollowConfiguration();
}

void EasterEggHuntScoreModel::FollowConfiguration() {
  const MapConfigurationModel* map = Configuration->SelectedMap();
  Score->SetIsActive(map && map->HasEggScore());
}

}  // namespace brelvin
