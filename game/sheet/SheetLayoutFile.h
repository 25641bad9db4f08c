#pragma once

#include "game/sheet/SheetLayout.h"
#include "game/sheet/SheetLayoutError.h"

#include <filesystem>

namespace brelvin {

// Reads sheet.json and scoring.json from `dir` (assets/layout). Throws SheetLayoutError. Reading the files
// is kept apart from building models out of them (BuildPlayerSheet).
SheetLayout LoadSheetLayout(const std::filesystem::path& dir);

}  // namespace brelvin
