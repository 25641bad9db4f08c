/*
 * Animates a Vec2 property whose axes can be switched off separately.
 */
#pragma once

#include "core/animation/PropertyAnimatorBase.h"
#include "core/animation/Vector2ValueAnimator.h"

namespace brelvin {

class Vector2PropertyAnimator : public PropertyAnimatorBase<engine::Vec2> {
 public:
  // In a constructor the virtual call runs this class's own GetProperties.
  Vector2PropertyAnimator() { SetMemberActiveProperties(GetProperties()); }

 protected:
  MemberActivity GetProperties() const override { return {{"x", true}, {"y", true}}; }
  std::unique_ptr<ValueAnimator<engine::Vec2>> GetValueAnimator() const override {
    return std::make_unique<Vector2ValueAnimator>();
  }
  engine::Vec2 BuildTargetValue(const engine::Vec2& current, const engine::Vec2& target) const override {
    // An inactive axis aims at its current value: from (1, 2) to (5, 6) with y inactive, the
    // target is (5, 2).
    return {IsMemberActive("x") ? target.x : current.x, IsMemberActive("y") ? target.y : current.y};
  }
};

}  // namespace brelvin
