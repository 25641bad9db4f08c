/*
 * Animates a Vec3 property with blending by Vector3ValueAnimator, where x, y and z can each be
 * left out.
 */
#pragma once

#include "core/animation/PropertyAnimatorBase.h"
#include "core/animation/Vector3ValueAnimator.h"

namespace brelvin {

class Vector3PropertyAnimator : public PropertyAnimatorBase<engine::Vec3> {
 public:
  Vector3PropertyAnimator() { SetMemberActiveProperties(GetProperties()); }

 protected:
  MemberActivity GetProperties() const override { return {{"x", true}, {"y", true}, {"z", true}}; }
  std::unique_ptr<ValueAnimator<engine::Vec3>> GetValueAnimator() const override {
    return std::make_unique<Vector3ValueAnimator>();
  }
  // An inactive member keeps its current value: with only y active, {1, 2, 3} aiming at {9, 8, 7}
  // gives {1, 8, 3}.
  engine::Vec3 BuildTargetValue(const engine::Vec3& current, const engine::Vec3& target) const override {
    return {IsMemberActive("x") ? target.x : current.x, IsMemberActive("y") ? target.y : current.y,
            IsMemberActive("z") ? target.z : current.z};
  }
};

}  // namespace brelvin
