#pragma once

#include <stdexcept>

namespace brelvin {

// The layout files are missing, not JSON, or lack something the sheet needs, or a sheet built from them
// lacks a link between its models. The text names the file and the member, or the model and the link.
class SheetLayoutError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace brelvin
