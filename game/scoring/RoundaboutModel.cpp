/*
 * Counts the roundabout houses over all rows, hands the count to the boxes, then scores from the
 * boxes' state rather than from the count.
 */
#include "game/scoring/RoundaboutModel.h"

#include "core/models/CheckableModelArrayOps.h"
#include "game/scoring/ScoreModelBase.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"

namespace brelvin {

void RoundaboutModel::ComputeScore() {
  int roundabouts = 0;
  for (const LocationRowModel* row : Locations->Rows)
    if (row)
      for (const LocationModel* house : row->Locations)
        if (house->IsRoundabout()) ++roundabouts;
  // Has to come before the loop below, which reads the ticks.
  CheckCount(Checks, roundabouts);
  int value = 0;
  for (const CheckableModel* box : Checks)
    if (box && !box->IsChecked()) {
      value = box->CheckableValue().Value;
      break;
    }
  Score->SetScore(value);
}

}  // namespace brelvin
