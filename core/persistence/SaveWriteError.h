#pragma once

#include <stdexcept>
#include <string>

namespace brelvin {

// The save file could not be written. The previous file is still in place unless `Written()` says the new
// one already replaced it (only a failure to sync the folder after the final rename).
class SaveWriteError : public std::runtime_error {
 public:
  SaveWriteError(const std::string& message, int errorNumber, bool written)
      : std::runtime_error(message), _errorNumber(errorNumber), _written(written) {}
  // The errno of the call that failed (ENOSPC, EROFS, EIO, ...).
  int ErrorNumber() const { return _errorNumber; }
  bool Written() const { return _written; }

 private:
  int _errorNumber;
  bool _written;
};

}  // namespace brelvin
