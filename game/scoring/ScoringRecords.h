#pragma once

namespace brelvin {

// Registers the save records of the score tracks ("SingleScoreData, Brelvin", ...). Idempotent.
void RegisterScoringRecords();

}  // namespace brelvin
