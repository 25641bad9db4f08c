/*
 * Counts the pools, ticks the ladder to match and reads the score from it. ComputeScore must tick
 * first, because the value follows from the ticks.
 */
#include "game/scoring/PoolScoreModel.h"

#include "core/models/CheckableModelArrayOps.h"
#include "game/scoring/BoxLadder.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/TricksBonusesModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"

namespace brelvin {

int PoolScoreModel::PoolCount() const {
  int count = 0;
  for (const LocationRowModel* row : Rows) {
    if (!row) continue;
    // Validity is asked on each call, so the count is never a stored one.
    for (const LocationModel* house : row->Locations)
      if (house && house->HasPool() && house->IsPoolValid()) ++count;
  }
  return count + TricksBonuses->GetPoolBonusCount();
}

void PoolScoreModel::ComputeScore() {
  CheckCount(PoolChecks, BoxLadder::CountedTicks(PoolChecks, PoolCount()));
  Score->SetScore(BoxLadder::Value(PoolChecks));
}

}  // namespace brelvin
