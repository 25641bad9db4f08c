/*
 * Adds the street values of all rows, passing over empty entries, and stores the sum in Score.
 */
#include "game/scoring/LandscaperScoreModel.h"

#include "game/scoring/SingleScoreModel.h"

namespace brelvin {

void LandscaperScoreModel::ComputeScore() {
  std::int32_t total = 0;
  for (const LandscaperModel* row : Rows)
    if (row) total = WrappingAdd(total, row->StreetValue());
  Score->SetScore(total);
}

}  // namespace brelvin
