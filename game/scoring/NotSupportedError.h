#pragma once

#include <stdexcept>
#include <string>

namespace brelvin {

// Reading a face of a selectable view that the view does not offer (its panel positions, its opening).
class NotSupportedError : public std::logic_error {
 public:
  explicit NotSupportedError(const std::string& what) : std::logic_error(what + " is not implemented") {}
};

}  // namespace brelvin
