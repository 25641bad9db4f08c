#pragma once

#include "core/animation/PropertyAdapterBase.h"
#include "engine/scene/Math.h"

namespace brelvin {

// The animated float is the first driven member of x, y, z; it is written into every driven member.
class Vector3PropertyAdapter : public PropertyAdapterBase<engine::Vec3> {
 protected:
  engine::Vec3 InternalConvertFromFloat(const ActiveMembers& active, const engine::Vec3& previous,
                                        float value) const override {
    return {IsActive(active, "x") ? value : previous.x, IsActive(active, "y") ? value : previous.y,
            IsActive(active, "z") ? value : previous.z};
  }
  float InternalConvertToFloat(const ActiveMembers& active, const engine::Vec3& value) const override {
    if (IsActive(active, "x")) return value.x;
    if (IsActive(active, "y")) return value.y;
    return value.z;
  }
};

}  // namespace brelvin
