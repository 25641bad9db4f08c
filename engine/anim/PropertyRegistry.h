#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class PropertyKind { Float, Vector2, Vector3 };

// An animatable property of a component type: its value kind and a getter and setter. The animators of the
// app name properties by data (type name, property name); this registry resolves those names once.
struct AnimatableProperty {
  std::string typeName;      // short name ("RectTransform")
  std::string fullTypeName;  // qualified name ("engine::RectTransform")
  std::string name;          // "AnchoredPosition", "AnchoredPosition.x", "Alpha"...
  PropertyKind kind = PropertyKind::Float;
  // The component of this type on an object (nullptr when it has none).
  std::function<Component*(const Object&)> find;
  std::function<float(const Component&)> getFloat;
  std::function<void(Component&, float)> setFloat;
  std::function<Vec2(const Component&)> getVector2;
  std::function<void(Component&, Vec2)> setVector2;
  std::function<Vec3(const Component&)> getVector3;
  std::function<void(Component&, Vec3)> setVector3;
};

// The process-wide table of animatable properties. The engine's own UI types are registered on first use:
// RectTransform (AnchoredPosition, SizeDelta, Pivot, AnchorMin, AnchorMax: Vector2 and .x/.y; LocalScale:
// Vector3 and .x/.y/.z; Position: Vector3 (world) and .x/.y; Rotation), CanvasGroup (Alpha), Graphic, Image
// and Text (Color.r/.g/.b/.a, Alpha), Image (FillAmount), Text (FontSize). Other layers register their own
// view types with Register. Names match exactly or ignoring the case of letters.
class PropertyRegistry {
 public:
  static void Register(AnimatableProperty property);
  // By short or full type name.
  static const AnimatableProperty* Find(std::string_view typeName, std::string_view property);
  static std::vector<const AnimatableProperty*> PropertiesOf(std::string_view typeName);

  template <typename T>
  static void RegisterFloat(std::string typeName, std::string fullTypeName, std::string name,
                            std::function<float(const T&)> get, std::function<void(T&, float)> set) {
    AnimatableProperty p =
        Base<T>(std::move(typeName), std::move(fullTypeName), std::move(name), PropertyKind::Float);
    p.getFloat = [get](const Component& c) { return get(static_cast<const T&>(c)); };
    p.setFloat = [set](Component& c, float v) { set(static_cast<T&>(c), v); };
    Register(std::move(p));
  }
  template <typename T>
  static void RegisterVector2(std::string typeName, std::string fullTypeName, std::string name,
                              std::function<Vec2(const T&)> get, std::function<void(T&, Vec2)> set) {
    AnimatableProperty p =
        Base<T>(std::move(typeName), std::move(fullTypeName), std::move(name), PropertyKind::Vector2);
    p.getVector2 = [get](const Component& c) { return get(static_cast<const T&>(c)); };
    p.setVector2 = [set](Component& c, Vec2 v) { set(static_cast<T&>(c), v); };
    Register(std::move(p));
  }
  template <typename T>
  static void RegisterVector3(std::string typeName, std::string fullTypeName, std::string name,
                              std::function<Vec3(const T&)> get, std::function<void(T&, Vec3)> set) {
    AnimatableProperty p =
        Base<T>(std::move(typeName), std::move(fullTypeName), std::move(name), PropertyKind::Vector3);
    p.getVector3 = [get](const Component& c) { return get(static_cast<const T&>(c)); };
    p.setVector3 = [set](Component& c, Vec3 v) { set(static_cast<T&>(c), v); };
    Register(std::move(p));
  }

 private:
  template <typename T>
  static AnimatableProperty Base(std::string typeName, std::string fullTypeName, std::string name,
                                 PropertyKind kind) {
    AnimatableProperty p;
    p.typeName = std::move(typeName);
    p.fullTypeName = std::move(fullTypeName);
    p.name = std::move(name);
    p.kind = kind;
    p.find = [](const Object& o) -> Component* { return o.GetComponent<T>(); };
    return p;
  }
};

}  // namespace engine
