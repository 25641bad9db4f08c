#pragma once

namespace brelvin {

// Registers the save records of the score sheet's views' models ("CityTitleData, Brelvin"). Idempotent.
void RegisterScoreViewRecords();

}  // namespace brelvin
