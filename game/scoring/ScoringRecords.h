#pragma once

namespace brelvin {

class RecordRegistry;

// Registers the save records of the score tracks ("SingleScoreData, Brelvin", ...) in `registry`.
void RegisterScoringRecords(RecordRegistry& registry);

}  // namespace brelvin
