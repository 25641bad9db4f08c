/*
 * Fills one registry with the core, sheet, scoring and score view records, and may be given one
 * that already holds the core ones.
 */
#include "game/GameRecords.h"

#include "core/persistence/CoreRecords.h"
#include "game/scoring/ScoreViewRecords.h"
#include "game/scoring/ScoringRecords.h"
#include "game/sheet/SheetRecords.h"

namespace brelvin {

void RegisterGameRecords(RecordRegistry& registry) {
  RegisterCoreRecords(registry);
  RegisterSheetRecords(registry);
  RegisterScoringRecords(registry);
  RegisterScoreViewRecords(registry);
}

}  // namespace brelvin
