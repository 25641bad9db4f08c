/*
 * Fills in the property animator for a single float.
 */
#pragma once

#include "core/animation/FloatValueAnimator.h"
#include "core/animation/PropertyAnimatorBase.h"

namespace brelvin {

class FloatPropertyAnimator : public PropertyAnimatorBase<float> {
 public:
  FloatPropertyAnimator() { SetMemberActiveProperties(GetProperties()); }

 protected:
  MemberActivity GetProperties() const override { return {{"float", true}}; }
  std::unique_ptr<ValueAnimator<float>> GetValueAnimator() const override {
    return std::make_unique<FloatValueAnimator>();
  }
  // There is no other member to preserve, so the target is taken whole, even when "float" is
  // marked inactive.
  float BuildTargetValue(const float& /*current*/, const float& target) const override { return target; }
};

}  // namespace brelvin
