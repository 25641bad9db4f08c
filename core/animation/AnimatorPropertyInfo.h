#pragma once

#include <string>

namespace brelvin {

// Names one animatable property of a view component, as scene data does: the view type's short and full
// names, the property's name and its value type's name ("Single", "Vector2", "Vector3"). Two infos are the
// same property when their full type name and member name agree.
struct AnimatorPropertyInfo {
  std::string ParentTypeName;
  std::string ParentTypeFullName;
  std::string MemberName;
  std::string MemberTypeName;

  bool Empty() const { return ParentTypeFullName.empty() && MemberName.empty(); }
  friend bool operator==(const AnimatorPropertyInfo& a, const AnimatorPropertyInfo& b) {
    return a.ParentTypeFullName == b.ParentTypeFullName && a.MemberName == b.MemberName;
  }
};

}  // namespace brelvin
