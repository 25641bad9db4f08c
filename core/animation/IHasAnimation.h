#pragma once

namespace brelvin {

// Something that waits for an animation of its object to report its end.
class IHasAnimation {
 public:
  virtual ~IHasAnimation() = default;
  virtual void RaiseAnimationEndedEvent() = 0;
};

}  // namespace brelvin
