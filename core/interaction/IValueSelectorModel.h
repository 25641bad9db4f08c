#pragma once

#include "core/models/IModel.h"

#include <cstdint>

namespace brelvin {

// A model that a list selector writes a chosen number into.
class IValueSelectorModel : public virtual IModel {
 public:
  virtual void SetValue(std::int32_t value) = 0;
};

}  // namespace brelvin
