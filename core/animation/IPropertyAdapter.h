#pragma once

#include "core/animation/PropertyValue.h"

#include <functional>
#include <map>
#include <string>

namespace brelvin {

using ActiveMembers = std::map<std::string, bool, std::less<>>;

// Maps a property's value to the one float that a binding animates, and back.
class IPropertyAdapter {
 public:
  virtual ~IPropertyAdapter() = default;
  virtual float ConvertToFloat(const ActiveMembers& activeProperties, const PropertyValue& value) const = 0;
  virtual PropertyValue ConvertFromFloat(const ActiveMembers& activeProperties,
                                         const PropertyValue& previousValue, float value) const = 0;
};

}  // namespace brelvin
