#pragma once

#include "core/animation/AnimationBindingBase.h"

namespace brelvin {

class AnimationBinding : public AnimationBindingBase {
 public:
  // A new property is looked up at once.
  void SetTargetPropertyInfo(AnimatorPropertyInfo info) override {
    StoreTargetPropertyInfo(std::move(info), true);
  }

  // The property's current value (absent without a view).
  std::optional<PropertyValue> GetValue() const { return ReadProperty(); }
  void UpdateTo(float progression, const PropertyValue& initialValue) {
    ApplyProgression(progression, initialValue);
  }
  void RestoreValue(const PropertyValue& initialValue) { WriteProperty(initialValue); }
};

}  // namespace brelvin
