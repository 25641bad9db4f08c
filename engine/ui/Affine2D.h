#pragma once

#include "engine/scene/Math.h"

#include <cmath>

namespace engine {

// A 2D affine map: x' = a x + c y + tx, y' = b x + d y + ty. RectTransforms chain these from the root canvas
// down, so one matrix per object takes its local canvas units to screen pixels.
struct Affine2D {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }

  // (*this) after `inner`: maps inner's input through inner, then through this.
  Affine2D operator*(const Affine2D& inner) const {
    return {a * inner.a + c * inner.b, b * inner.a + d * inner.b,        a * inner.c + c * inner.d,
            b * inner.c + d * inner.d, a * inner.tx + c * inner.ty + tx, b * inner.tx + d * inner.ty + ty};
  }

  float Determinant() const { return a * d - b * c; }

  // The inverse map; a degenerate matrix (a zero scale) maps everything to the origin.
  Affine2D Inverse() const {
    const float det = Determinant();
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    const float inv = 1 / det;
    const float ia = d * inv, ib = -b * inv, ic = -c * inv, id = a * inv;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }

  // Translation, then rotation (degrees, counter-clockwise), then scale, applied to a point as S, R, T.
  static Affine2D TRS(Vec2 t, float degrees, Vec2 s) {
    float cs = 1, sn = 0;
    if (degrees != 0) {
      const float rad = degrees * 3.14159265358979323846f / 180.0f;
      cs = std::cos(rad);
      sn = std::sin(rad);
    }
    return {cs * s.x, sn * s.x, -sn * s.y, cs * s.y, t.x, t.y};
  }

  friend bool operator==(const Affine2D&, const Affine2D&) = default;
};

}  // namespace engine
