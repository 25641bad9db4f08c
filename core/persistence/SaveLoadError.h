#pragma once

#include <stdexcept>
#include <string>

namespace brelvin {

// The save file could not be loaded. Its text names the file, where an unreadable file was kept aside, and
// what became of the backup. The service's records are as they were before the load.
class SaveLoadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The save file could not be loaded but its backup could: the service's records now come from the backup.
// Still a failure to report (the warning names both files), yet the records are there to be applied.
class SaveRecoveredError : public SaveLoadError {
 public:
  using SaveLoadError::SaveLoadError;
};

}  // namespace brelvin
