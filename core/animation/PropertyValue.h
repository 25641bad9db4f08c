#pragma once

#include "engine/scene/Math.h"

#include <variant>

namespace brelvin {

// The value of an animatable property when its type is only known at run time (bindings, adapters).
using PropertyValue = std::variant<float, engine::Vec2, engine::Vec3>;

}  // namespace brelvin
