#pragma once

namespace brelvin {

class RecordRegistry;

// Registers the sheet's save records ("LocationData, Brelvin", "FenceData, Brelvin", ...) in `registry`.
void RegisterSheetRecords(RecordRegistry& registry);

}  // namespace brelvin
