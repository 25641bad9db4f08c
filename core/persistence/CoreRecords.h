#pragma once

namespace brelvin {

class RecordRegistry;

// Registers the records this layer defines ("CheckableData, BrelvinCore") in `registry`. The app registers
// every record once when it starts (see RegisterGameRecords); registering again changes nothing.
void RegisterCoreRecords(RecordRegistry& registry);

}  // namespace brelvin
