/*
 * Supplies the float arithmetic with which ValueAnimator::Advance computes start + ratio * (target
 * - start): from 10 to 20 at ratio 0.25 it writes 12.5.
 */
#pragma once

#include "core/animation/ValueAnimator.h"

namespace brelvin {

class FloatValueAnimator : public ValueAnimator<float> {
 public:
  FloatValueAnimator() = default;
  // Starting an animation calls the getter and advancing it calls the setter, so both must be
  // callable.
  FloatValueAnimator(std::function<float()> getter, std::function<void(const float&)> setter,
                     float duration) {
    Getter = std::move(getter);
    Setter = std::move(setter);
    Duration = duration;
  }

 protected:
  float Add(const float& first, const float& second) const override { return first + second; }
  float Substract(const float& first, const float& second) const override { return first - second; }
  float Multiply(float ratio, const float& value) const override { return ratio * value; }
};

}  // namespace brelvin
