/*
 * Gives ValueAnimator componentwise Vec2 arithmetic, so both axes follow one eased ratio.
 */
#pragma once

#include "core/animation/ValueAnimator.h"
#include "engine/scene/Math.h"

namespace brelvin {

class Vector2ValueAnimator : public ValueAnimator<engine::Vec2> {
 protected:
  engine::Vec2 Add(const engine::Vec2& a, const engine::Vec2& b) const override {
    return {a.x + b.x, a.y + b.y};
  }
  engine::Vec2 Substract(const engine::Vec2& a, const engine::Vec2& b) const override {
    return {a.x - b.x, a.y - b.y};
  }
  // Ratio 0.5 on a difference of (4, -2) gives (2, -1), which Add puts onto the start.
  engine::Vec2 Multiply(float ratio, const engine::Vec2& v) const override {
    return {v.x * ratio, v.y * ratio};
  }
};

}  // namespace brelvin
