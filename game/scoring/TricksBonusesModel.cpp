/*
 * Adds up what the chosen options of the active trick bonuses grant, using the list that
 * OnValidate gathers from the child objects. Both counts are worked out afresh on each call, so no
 * stored total has to follow a change of bonus or house.
 */
#include "game/scoring/TricksBonusesModel.h"

#include "engine/scene/Object.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"

namespace brelvin {

void TricksBonusesModel::OnValidate() {
  ModelBase::OnValidate();
  Bonuses = GetObject().GetComponentsInChildren<TricksBonusModel>(true);
}

std::int32_t TricksBonusesModel::GetPoolBonusCount() const {
  std::int32_t count = 0;
  for (const TricksBonusModel* bonus : Bonuses)
    if (bonus && bonus->IsActive())
      if (const auto* chosen = bonus->ChosenBonus()) count += chosen->PoolBonusCount;
  return count;
}

std::int32_t TricksBonusesModel::GetBisBonusCount() const {
  std::int32_t count = 0;
  for (const TricksBonusModel* bonus : Bonuses)
    if (bonus && bonus->IsActive())
      if (const auto* chosen = bonus->ChosenBonus()) count += chosen->BisBonusCount;
  for (const LocationRowModel* row : Locations->Rows) {
    if (!row) continue;
    // Chosen bonuses worth 2 with one penalty-free bis written leave 1; a bis that carries its
    // penalty uses up nothing.
    for (const LocationModel* house : row->Locations)
      if (house && house->HasStreetNumber() && house->IsBis() && house->BisPenaltyFree()) --count;
  }
  return count;
}

}  // namespace brelvin
