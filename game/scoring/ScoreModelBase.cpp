/*
 * Stores a score and notifies listeners only when the value differs.
 */
#include "game/scoring/ScoreModelBase.h"

namespace brelvin {

void ScoreModelBase::SetScore(std::int32_t value) {
  if (value == _score) return;
  _score = value;
  RaisePropertyChanged("Score");
}

}  // namespace brelvin
