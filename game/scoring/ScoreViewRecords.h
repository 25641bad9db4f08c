#pragma once

namespace brelvin {

class RecordRegistry;

// Registers the save records of the score sheet's views' models ("CityTitleData, Brelvin"). Idempotent.
void RegisterScoreViewRecords(RecordRegistry& registry);

}  // namespace brelvin
