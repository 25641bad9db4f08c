#pragma once

#include "core/animation/AnimatorPropertyInfo.h"
#include "core/animation/PropertyValue.h"
#include "engine/anim/PropertyRegistry.h"

#include <string_view>
#include <type_traits>

namespace brelvin {

// Typed and untyped reads and writes of a property of the engine's registry, which resolves scene data's
// (view type, member) names once to a getter and setter.
struct PropertyAccess {
  template <typename T>
  static constexpr engine::PropertyKind KindOf() {
    if constexpr (std::is_same_v<T, float>)
      return engine::PropertyKind::Float;
    else if constexpr (std::is_same_v<T, engine::Vec2>)
      return engine::PropertyKind::Vector2;
    else {
      static_assert(std::is_same_v<T, engine::Vec3>, "animated values are float, Vec2 or Vec3");
      return engine::PropertyKind::Vector3;
    }
  }

  template <typename T>
  static T Read(const engine::AnimatableProperty& property, const engine::Component& view) {
    if constexpr (std::is_same_v<T, float>)
      return property.getFloat(view);
    else if constexpr (std::is_same_v<T, engine::Vec2>)
      return property.getVector2(view);
    else
      return property.getVector3(view);
  }
  template <typename T>
  static void Write(const engine::AnimatableProperty& property, engine::Component& view, const T& value) {
    if constexpr (std::is_same_v<T, float>)
      property.setFloat(view, value);
    else if constexpr (std::is_same_v<T, engine::Vec2>)
      property.setVector2(view, value);
    else
      property.setVector3(view, value);
  }

  static PropertyValue ReadValue(const engine::AnimatableProperty& property, const engine::Component& view);
  // A value of another kind than the property's is refused with std::invalid_argument.
  static void WriteValue(const engine::AnimatableProperty& property, engine::Component& view,
                         const PropertyValue& value);

  // "Single", "Vector2", "Vector3": the value type names scene data uses.
  static const char* MemberTypeName(engine::PropertyKind kind);
  // The info that names a property of `registry` ("RectTransform" or "engine::RectTransform", "SizeDelta");
  // throws std::invalid_argument for an unknown one. This layer's own types are known to every registry.
  static AnimatorPropertyInfo Info(engine::PropertyRegistry& registry, std::string_view typeName,
                                   std::string_view memberName);
  // The property of `registry` an info names (by full type name and member), or nullptr.
  static const engine::AnimatableProperty* Resolve(engine::PropertyRegistry& registry,
                                                   const AnimatorPropertyInfo& info);
};

}  // namespace brelvin
