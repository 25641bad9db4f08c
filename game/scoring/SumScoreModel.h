#pragma once

#include "engine/rx/Subscription.h"
#include "game/scoring/ScoreModelBase.h"

namespace brelvin {

// Adds Multiplier x Score of its active elements, 0.2 s of game time after the last change among them (a
// turn ticks many boxes at once; the sum adds up once per burst). Elements may be sums themselves. Nothing is
// added at wiring time: the sum follows its elements from their next change on.
class SumScoreModel : public ScoreModelBase {
 public:
  static constexpr double DebounceSeconds = 0.2;

  // Layout data: the scores added, in order.
  ScoreModelArray Scores;

  // The total as it stands now (what the debounced recomputation writes).
  std::int32_t ComputeSum() const;

 protected:
  void OnValidate() override;

 private:
  void OnScoreChanged();
  engine::rx::Subscription _anyPropertyChanged;
};

}  // namespace brelvin
