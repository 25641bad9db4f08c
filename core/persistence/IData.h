#pragma once

#include <string>

namespace brelvin {

// A save record: a plain value with the id of the model it belongs to.
struct IData {
  virtual ~IData() = default;
  std::string Id;
};

}  // namespace brelvin
