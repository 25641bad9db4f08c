#pragma once

namespace brelvin {

// Registers every save record of the app: the framework's, the sheet's and the score tracks'. Idempotent;
// the player model calls it when it is created, so a save can always be read and written.
void RegisterGameRecords();

}  // namespace brelvin
