#include "game/scoring/PoolScoreModel.h"

#include "core/models/CheckableModelArrayOps.h"
#include "game/scoring/BoxLadder.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/TricksBonusesModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"

#include <stdexcept>

namespace brelvin {

int PoolScoreModel::PoolCount() const {
  if (!TricksBonuses) throw std::logic_error("PoolScoreModel has no TricksBonuses");
  int count = 0;
  for (const LocationRowModel* row : Rows) {
    if (!row) continue;
    for (const LocationModel* house : row->Locations)
      if (house && house->HasPool() && house->IsPoolValid()) ++count;
  }
  return count + TricksBonuses->GetPoolBonusCount();
}

void PoolScoreModel::ComputeScore() {
  CheckCount(PoolChecks, BoxLadder::CountedTicks(PoolChecks, PoolCount()));
  if (Score) Score->SetScore(BoxLadder::Value(PoolChecks));
}

}  // namespace brelvin
