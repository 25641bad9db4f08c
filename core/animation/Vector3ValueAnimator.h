/*
 * Supplies the componentwise sum, difference and scaling that ValueAnimator needs for Vec3; each
 * returns a new vector.
 */
#pragma once

#include "core/animation/ValueAnimator.h"
#include "engine/scene/Math.h"

namespace brelvin {

class Vector3ValueAnimator : public ValueAnimator<engine::Vec3> {
 protected:
  engine::Vec3 Add(const engine::Vec3& a, const engine::Vec3& b) const override {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
  }
  engine::Vec3 Substract(const engine::Vec3& a, const engine::Vec3& b) const override {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
  }
  // The ratio is not clamped here: 1.5 on {2, 0, 4} gives {3, 0, 6}.
  engine::Vec3 Multiply(float ratio, const engine::Vec3& v) const override {
    return {v.x * ratio, v.y * ratio, v.z * ratio};
  }
};

}  // namespace brelvin
