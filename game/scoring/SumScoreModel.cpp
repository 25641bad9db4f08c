/*
 * Keeps this score equal to a weighted sum of other scores. Changes of the elements and of the
 * array itself are merged into one debounced stream, which recomputes the whole sum.
 */
#include "game/scoring/SumScoreModel.h"

#include "engine/AppContext.h"
#include "engine/rx/Rx.h"

#include <cstdint>
#include <string>
#include <vector>

namespace brelvin {

void SumScoreModel::OnValidate() {
  _anyPropertyChanged.Dispose();
  auto arrayChanged = Scores.CollectionChangedObservable().Select(
      [](const engine::rx::Unit&) { return std::string("OnCollectionChanged"); });
  // Merging before the debounce lets a mixed burst of element and array changes end in one
  // recomputation.
  auto changes =
      OnAnyChildPropertyChanged(Scores).Merge(arrayChanged).Debounce(DebounceSeconds, Context().Scheduler());
  _anyPropertyChanged = changes.Subscribe([this](const std::string&) { OnScoreChanged(); });
  ModelBase::OnValidate();
}

std::int32_t SumScoreModel::ComputeSum() const {
  // 32-bit arithmetic that wraps instead of overflowing into undefined behaviour.
  std::uint32_t total = 0;
  // Null and inactive entries add nothing. Scores 5 and -3 with multipliers 2 and 1 give 10 - 3 =
  // 7, the negative one working through the unsigned wrap.
  for (const ScoreModelBase* score : Scores)
    if (score && score->IsActive())
      total += static_cast<std::uint32_t>(score->Multiplier) * static_cast<std::uint32_t>(score->Score());
  return static_cast<std::int32_t>(total);
}

void SumScoreModel::OnScoreChanged() {
  SetScore(ComputeSum());
}

}  // namespace brelvin
