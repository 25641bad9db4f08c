#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Object.h"

#include <deque>
#include <functional>
#include <set>
#include <string>
#include <string_view>
#include <utility>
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

class PropertyRegistry;

// Registers the animatable properties of one component type T: each call names a property and gives its
// getter and setter (member pointers or callables taking `const T&` and `T&`). A vector property brings its
// components along (".x", ".y", ".z"), a colour its channels and its alpha.
template <typename T>
class PropertyRegistrar {
 public:
  PropertyRegistrar(PropertyRegistry& registry, std::string typeName, std::string fullTypeName)
      : _registry(registry), _typeName(std::move(typeName)), _fullTypeName(std::move(fullTypeName)) {}

  template <typename Get, typename Set>
  PropertyRegistrar& Float(std::string name, Get get, Set set);
  template <typename Get, typename Set>
  PropertyRegistrar& Vector2(const std::string& name, Get get, Set set);
  template <typename Get, typename Set>
  PropertyRegistrar& Vector3(const std::string& name, Get get, Set set);
  // "Color.r", "Color.g", "Color.b", "Color.a" and "Alpha", from GetColor/SetColor/SetAlpha.
  PropertyRegistrar& Color();

 private:
  AnimatableProperty Base(std::string name, PropertyKind kind) const {
    AnimatableProperty p;
    p.typeName = _typeName;
    p.fullTypeName = _fullTypeName;
    p.name = std::move(name);
    p.kind = kind;
    p.find = [](const Object& o) -> Component* { return o.GetComponent<T>(); };
    return p;
  }
  template <int Axis, typename V, typename Get, typename Set>
  void Axis1(const std::string& name, const char* suffix, Get get, Set set) {
    Float(
        name + suffix, [get](const T& c) { return Component1<Axis>(std::invoke(get, c)); },
        [get, set](T& c, float v) {
          V value = std::invoke(get, std::as_const(c));
          Component1<Axis>(value) = v;
          std::invoke(set, c, value);
        });
  }
  template <int Axis, typename V>
  static auto& Component1(V& v) {
    if constexpr (Axis == 0)
      return v.x;
    else if constexpr (Axis == 1)
      return v.y;
    else
      return v.z;
  }
  template <int Axis, typename V>
  static float Component1(const V& v) {
    if constexpr (Axis == 0)
      return v.x;
    else if constexpr (Axis == 1)
      return v.y;
    else
      return v.z;
  }

  PropertyRegistry& _registry;
  std::string _typeName;
  std::string _fullTypeName;
};

// The animatable properties of one app (AppContext::Properties()). The engine's UI types register theirs
// when the registry is made (RectTransform: AnchoredPosition, SizeDelta, Pivot, AnchorMin, AnchorMax with
// .x/.y; LocalScale with .x/.y/.z and Scale; Position with .x/.y/.z; Rotation. CanvasGroup: Alpha. Graphic,
// Image, Text: Color.r/.g/.b/.a, Alpha. Image: FillAmount. Text: FontSize); other layers register their own
// types through For<T>, once per registry (RegisterOnce). Names match exactly or ignoring the case of
// letters.
class PropertyRegistry {
 public:
  PropertyRegistry();

  // A property already registered under the same full type name and name is replaced.
  void Register(AnimatableProperty property);
  template <typename T>
  PropertyRegistrar<T> For(std::string typeName, std::string fullTypeName) {
    return PropertyRegistrar<T>(*this, std::move(typeName), std::move(fullTypeName));
  }
  // Runs `registration` the first time `key` is given to this registry; later calls do nothing.
  template <typename F>
  void RegisterOnce(std::string_view key, F&& registration) {
    if (_done.emplace(key).second) registration(*this);
  }

  // By short or full type name.
  const AnimatableProperty* Find(std::string_view typeName, std::string_view property) const;
  std::vector<const AnimatableProperty*> PropertiesOf(std::string_view typeName) const;

 private:
  // A deque: animators keep pointers to entries while more are registered.
  std::deque<AnimatableProperty> _table;
  std::set<std::string, std::less<>> _done;
};

template <typename T>
template <typename Get, typename Set>
PropertyRegistrar<T>& PropertyRegistrar<T>::Float(std::string name, Get get, Set set) {
  AnimatableProperty p = Base(std::move(name), PropertyKind::Float);
  p.getFloat = [get](const Component& c) {
    return static_cast<float>(std::invoke(get, static_cast<const T&>(c)));
  };
  p.setFloat = [set](Component& c, float v) { std::invoke(set, static_cast<T&>(c), v); };
  _registry.Register(std::move(p));
  return *this;
}

template <typename T>
template <typename Get, typename Set>
PropertyRegistrar<T>& PropertyRegistrar<T>::Vector2(const std::string& name, Get get, Set set) {
  AnimatableProperty p = Base(name, PropertyKind::Vector2);
  p.getVector2 = [get](const Component& c) { return Vec2(std::invoke(get, static_cast<const T&>(c))); };
  p.setVector2 = [set](Component& c, Vec2 v) { std::invoke(set, static_cast<T&>(c), v); };
  _registry.Register(std::move(p));
  Axis1<0, Vec2>(name, ".x", get, set);
  Axis1<1, Vec2>(name, ".y", get, set);
  return *this;
}

template <typename T>
template <typename Get, typename Set>
PropertyRegistrar<T>& PropertyRegistrar<T>::Vector3(const std::string& name, Get get, Set set) {
  AnimatableProperty p = Base(name, PropertyKind::Vector3);
  p.getVector3 = [get](const Component& c) { return Vec3(std::invoke(get, static_cast<const T&>(c))); };
  p.setVector3 = [set](Component& c, Vec3 v) { std::invoke(set, static_cast<T&>(c), v); };
  _registry.Register(std::move(p));
  Axis1<0, Vec3>(name, ".x", get, set);
  Axis1<1, Vec3>(name, ".y", get, set);
  Axis1<2, Vec3>(name, ".z", get, set);
  return *this;
}

template <typename T>
PropertyRegistrar<T>& PropertyRegistrar<T>::Color() {
  const auto get = [](const T& g) { return g.GetColor(); };
  const auto set = [](T& g, engine::Color c) { g.SetColor(c); };
  const auto channel = [&](const char* name, float engine::Color::*member) {
    Float(
        name, [get, member](const T& g) { return get(g).*member; },
        [get, set, member](T& g, float v) {
          engine::Color c = get(g);
          c.*member = v;
          set(g, c);
        });
  };
  channel("Color.r", &engine::Color::r);
  channel("Color.g", &engine::Color::g);
  channel("Color.b", &engine::Color::b);
  Float(
      "Color.a", [get](const T& g) { return get(g).a; }, [](T& g, float v) { g.SetAlpha(v); });
  Float(
      "Alpha", [get](const T& g) { return get(g).a; }, [](T& g, float v) { g.SetAlpha(v); });
  return *this;
}

}  // namespace engine
