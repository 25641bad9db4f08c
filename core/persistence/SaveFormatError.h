#pragma once

#include <stdexcept>

namespace brelvin {

// The save file cannot be read as records: bad JSON, an unknown "_type", a missing or out-of-range member.
class SaveFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brelvin
