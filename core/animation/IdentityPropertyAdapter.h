#pragma once

#include "core/animation/PropertyAdapterBase.h"

namespace brelvin {

// A float property is its own animated value.
class IdentityPropertyAdapter : public PropertyAdapterBase<float> {
 protected:
  float InternalConvertFromFloat(const ActiveMembers&, const float&, float value) const override {
    return value;
  }
  float InternalConvertToFloat(const ActiveMembers&, const float& value) const override { return value; }
};

}  // namespace brelvin
