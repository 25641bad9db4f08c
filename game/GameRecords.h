#pragma once

namespace brelvin {

class RecordRegistry;

// Registers every save record of the app in `registry`: the framework's, the sheet's and the score tracks'.
// The app does it once when it starts, before any sheet is loaded or saved; registering again changes
// nothing.
void RegisterGameRecords(RecordRegistry& registry);

}  // namespace brelvin
