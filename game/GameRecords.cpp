#include "game/GameRecords.h"

#include "core/persistence/CoreRecords.h"
#include "game/scoring/ScoreViewRecords.h"
#include "game/scoring/ScoringRecords.h"
#include "game/sheet/SheetRecords.h"

namespace brelvin {

void RegisterGameRecords() {
  RegisterCoreRecords();
  RegisterSheetRecords();
  RegisterScoringRecords();
  RegisterScoreViewRecords();
}

}  // namespace brelvin
