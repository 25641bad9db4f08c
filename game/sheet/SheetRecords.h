#pragma once

namespace brelvin {

// Registers the sheet's save records ("LocationData, Brelvin", "FenceData, Brelvin", ...). Idempotent.
void RegisterSheetRecords();

}  // namespace brelvin
