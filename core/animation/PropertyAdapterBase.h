/*
 * Unwraps a PropertyValue to T for the concrete adapters and wraps their result again.
 */
#pragma once

#include "core/animation/IPropertyAdapter.h"

#include <string_view>

namespace brelvin {

template <typename T>
class PropertyAdapterBase : public IPropertyAdapter {
 public:
  // Throws std::bad_variant_access for a value of another type.
  float ConvertToFloat(const ActiveMembers& activeProperties, const PropertyValue& value) const override {
    return InternalConvertToFloat(activeProperties, std::get<T>(value));
  }
  PropertyValue ConvertFromFloat(const ActiveMembers& activeProperties, const PropertyValue& previousValue,
                                 float value) const override {
    // The previous value lets an adapter keep the members it does not drive, so it must hold a T
    // too, or std::get throws.
    return InternalConvertFromFloat(activeProperties, std::get<T>(previousValue), value);
  }

 protected:
  virtual T InternalConvertFromFloat(const ActiveMembers& activeProperties, const T& previousValue,
                                     float value) const = 0;
  virtual float InternalConvertToFloat(const ActiveMembers& activeProperties, const T& value) const = 0;

  // A member missing from the map does not move.
  static bool IsActive(const ActiveMembers& activeProperties, std::string_view member) {
    auto it = activeProperties.find(member);
    // Listed as false and not listed both mean inactive, the opposite of MemberActivity, where an
    // unlisted member moves. A map for one cannot serve as the other.
    return it != activeProperties.end() && it->second;
  }
};

}  // namespace brelvin
