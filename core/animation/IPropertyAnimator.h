/*
 * Gives access to an animator's scene object whatever its value type.
 */
#pragma once

namespace engine {
class Object;
}

namespace brelvin {

class IPropertyAnimator {
 public:
  virtual ~IPropertyAnimator() = default;
  virtual engine::Object& AnimatorObject() const = 0;
};

}  // namespace brelvin
