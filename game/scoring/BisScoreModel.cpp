/*
 * Counts the penalised bis houses, ticks that many boxes and takes the score from the ladder.
 * OnValidate gathers the boxes and must have run before a score is computed.
 */
#include "game/scoring/BisScoreModel.h"

#include "core/models/CheckableModelArrayOps.h"
#include "engine/AppContext.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Object.h"
#include "game/scoring/BoxLadder.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"

#include <string>

namespace brelvin {

int BisScoreModel::BisCount() const {
  int count = 0;
  for (const LocationRowModel* row : Locations->Rows) {
    if (!row) continue;
    for (const LocationModel* house : row->Locations)
      if (house && house->HasStreetNumber() && house->IsBis() && !house->BisPenaltyFree()) ++count;
  }
  return count;
}

void BisScoreModel::ComputeScore() {
  // Ticks come first, because the value is read from the first unticked box. With nine boxes, the
  // last one locked, ten bis houses tick eight and score the ninth box's value.
  CheckCount(BisChecks, BoxLadder::CountedTicks(BisChecks, BisCount()));
  Score->SetScore(BoxLadder::Value(BisChecks));
}

void BisScoreModel::OnValidate() {
  Score = GetObject().GetComponent<SingleScoreModel>();
  BisChecks.CopyFrom(GetObject().GetComponentsInChildren<CheckableModel>(true));
  _anyPropertyChanged.Dispose();
  // Changes to boxes and to the collection are merged and debounced, so a burst of ticks raises
  // one notification after 0.5 s of quiet.
  _anyPropertyChanged =
      OnAnyChildPropertyChanged(BisChecks)
          .Merge(BisChecks.CollectionChangedObservable().Select(
              [](const engine::rx::Unit&) { return std::string("OnCollectionChanged"); }))
          .Debounce(CheckDebounceSeconds, Context().Scheduler())
          .Subscribe([this](const std::string&) { RaisePropertyChanged("OnBisCheckPropertyChanged"); });
  ModelBase::OnValidate();
}

}  // namespace brelvin
