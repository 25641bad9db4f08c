/*
 * Reads and writes properties whose type is known only at run time, by switching on the property's
 * kind to a typed getter or setter. Info turns names into a descriptor and Resolve turns a
 * descriptor back into the registered property.
 */
#include "core/animation/PropertyAccess.h"

#include "core/animation/AnimationBindingBase.h"

#include <stdexcept>
#include <string>

namespace brelvin {

PropertyValue PropertyAccess::ReadValue(const engine::AnimatableProperty& property,
                                        const engine::Component& view) {
  switch (property.kind) {
    case engine::PropertyKind::Float:
      return property.getFloat(view);
    case engine::PropertyKind::Vector2:
      return property.getVector2(view);
    case engine::PropertyKind::Vector3:
      return property.getVector3(view);
  }
  return 0.0f;
}

void PropertyAccess::WriteValue(const engine::AnimatableProperty& property, engine::Component& view,
                                const PropertyValue& value) {
  switch (property.kind) {
    case engine::PropertyKind::Float:
      // get_if yields null when the variant holds another type, so a Vec2 offered to a Float
      // property reaches the throw below without any setter being called.
      if (auto* v = std::get_if<float>(&value)) return property.setFloat(view, *v);
      break;
    case engine::PropertyKind::Vector2:
      if (auto* v = std::get_if<engine::Vec2>(&value)) return property.setVector2(view, *v);
      break;
    case engine::PropertyKind::Vector3:
      if (auto* v = std::get_if<engine::Vec3>(&value)) return property.setVector3(view, *v);
      break;
  }
  throw std::invalid_argument("a value of another type than the property " + property.name);
}

const char* PropertyAccess::MemberTypeName(engine::PropertyKind kind) {
  switch (kind) {
    case engine::PropertyKind::Float:
      return "Single";
    case engine::PropertyKind::Vector2:
      return "Vector2";
    case engine::PropertyKind::Vector3:
      return "Vector3";
  }
  return "Single";
}

AnimatorPropertyInfo PropertyAccess::Info(engine::PropertyRegistry& registry, std::string_view typeName,
                                          std::string_view memberName) {
  // Must come before the lookup, so that this layer's types are found in whichever registry is
  // passed.
  AnimationBindingBase::RegisterKeyedFields(registry);
  const engine::AnimatableProperty* p = registry.Find(typeName, memberName);
  if (!p)
    throw std::invalid_argument("no animatable property " + std::string(memberName) + " on " +
                                std::string(typeName));
  // The names come from the registered entry, so a caller's short type name still yields the full
  // one that Resolve and equality use.
  return {p->typeName, p->fullTypeName, p->name, MemberTypeName(p->kind)};
}

const engine::AnimatableProperty* PropertyAccess::Resolve(engine::PropertyRegistry& registry,
                                                          const AnimatorPropertyInfo& info) {
  // An empty info names no property, so the registry is left untouched.
  if (info.Empty()) return nullptr;
  AnimationBindingBase::RegisterKeyedFields(registry);
  return registry.Find(info.ParentTypeFullName, info.MemberName);
}

}  // namespace brelvin
