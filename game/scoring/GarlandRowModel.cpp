/*
 * Finds a street's longest run of connected house numbers in one pass and scores its length.
 */
#include "game/scoring/GarlandRowModel.h"

#include "game/scoring/ScoreModelBase.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"

#include <algorithm>

namespace brelvin {

std::int32_t GarlandRowModel::LongestGarland() const {
  std::int32_t longest = 0;
  std::int32_t run = 0;
  const LocationModel* previous = nullptr;
  for (const LocationModel* house : Row->Locations) {
    if (!house) continue;
    const bool continues = previous && previous->HasStreetNumber() && house->HasStreetNumber() &&
                           (house->StreetNumber() == previous->StreetNumber() ||
                            house->StreetNumber() == previous->StreetNumber() + 1);
    // A house without a number restarts the run at 1, and so does the house after it. Numbers 3,
    // 4, 4, 6 give runs of 1, 2, 3, 1, so the longest is 3.
    run = continues ? run + 1 : 1;
    longest = std::max(longest, run);
    previous = house;
  }
  return longest;
}

void GarlandRowModel::ComputeScore() {
  const std::int32_t length = LongestGarland();
  // A run of 1 may be a single unnumbered house, so it is worth 0.
  Score->SetScore(length >= 2 ? length : 0);
}

}  // namespace brelvin
