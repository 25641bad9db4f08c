#pragma once

#include "core/animation/PropertyAdapterBase.h"
#include "engine/scene/Math.h"

namespace brelvin {

// The animated float is x when x is driven, else y; it is written into every driven member.
class Vector2PropertyAdapter : public PropertyAdapterBase<engine::Vec2> {
 protected:
  engine::Vec2 InternalConvertFromFloat(const ActiveMembers& active, const engine::Vec2& previous,
                                        float value) const override {
    return {IsActive(active, "x") ? value : previous.x, IsActive(active, "y") ? value : previous.y};
  }
  float InternalConvertToFloat(const ActiveMembers& active, const engine::Vec2& value) const override {
    return IsActive(active, "x") ? value.x : value.y;
  }
};

}  // namespace brelvin
