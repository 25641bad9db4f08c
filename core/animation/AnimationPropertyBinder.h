#pragma once

#include "core/animation/AnimationBindingBase.h"

namespace brelvin {

class AnimationPropertyBinder : public AnimationBindingBase {
 public:
  // A new property is looked up when the binder starts.
  void SetTargetPropertyInfo(AnimatorPropertyInfo info) override {
    StoreTargetPropertyInfo(std::move(info), false);
  }

  // Puts back the value the property had when the binding became active.
  void RestoreValue() {
    if (_initialValue) WriteProperty(*_initialValue);
  }
};

}  // namespace brelvin
