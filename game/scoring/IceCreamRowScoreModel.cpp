/*
 * Scores one street's ice cream by walking its houses once, then writes the result into Score in a
 * single call.
 */
#include "game/scoring/IceCreamRowScoreModel.h"

#include "game/scoring/CreamConeBonusModel.h"
#include "game/scoring/ScoreModelBase.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"

namespace brelvin {

void IceCreamRowScoreModel::ComputeScore() {
  std::int32_t scoops = 0;
  std::int32_t collectedHouses = 0;
  bool resolved = true;
  for (const LocationModel* house : Row->Locations) {
    if (!house) continue;
    if (house->IceCreamCollected()) scoops += house->IceCreamScoopCount();
    if (house->IceCreamScoopCount() > 0) {
      if (house->IceCreamCollected()) ++collectedHouses;
      if (!house->IceCreamCollected() && !house->IceCreamMissed()) resolved = false;
    }
  }
  const bool bonusWon = CreamConeBonus->IsChecked() == std::optional<bool>(true);
  // Two collected houses with 2 and 1 scoops plus a missed one give 3, or 5 with the bonus won;
  // while the third is undecided it stays 3.
  Score->SetScore(scoops + (resolved && bonusWon ? collectedHouses : 0));
}

}  // namespace brelvin
