#pragma once

#include <string>
#include <typeinfo>

namespace brelvin {

// The class name of a type as its source spells it, without namespaces ("FreeScoreSheetGameStep").
std::string ShortTypeName(const std::type_info& type);

template <typename T>
std::string ShortTypeNameOf(const T& value) {
  return ShortTypeName(typeid(value));
}

}  // namespace brelvin
