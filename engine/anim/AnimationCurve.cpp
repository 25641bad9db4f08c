/*
 * Evaluates keyframe curves with cubic Hermite segments and builds the preset easings. The presets
 * differ just in the tangents they give their two keys; Evaluate finds the segment around a time
 * by binary search, which relies on the constructor and AddKey keeping the keys sorted.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {
// The factors scale the mean slope into the two inner tangents: from (0, 0) to (2, 10) the slope
// is 5, so factors 0 and 2 give tangents 0 and 10.
AnimationCurve Make(float t0, float v0, float t1, float v1, float outFactor, float inFactor) {
  // An empty or reversed span would divide by zero or swap the keys, so it becomes a single key
  // that yields v1 at every time.
  if (!(t1 > t0)) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe{t0, v0, 0, slope * outFactor}, Keyframe{t1, v1, slope * inFactor, 0}});
}
}  // namespace

AnimationCurve::AnimationCurve(std::vector<Keyframe> keys) : _keys(std::move(keys)) {
  // Stable, so keys with equal times stay in the order given.
  std::stable_sort(_keys.begin(), _keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  return Make(t0, v0, t1, v1, 1, 1);
}
AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  return Make(t0, v0, t1, v1, 0, 0);
}
// Hermite with a flat start and twice the mean slope at the end is exactly a quadratic ease-in, and the
// mirror for ease-out.
AnimationCurve AnimationCurve::EaseIn(float t0, float v0, float t1, float v1) {
  return Make(t0, v0, t1, v1, 0, 2);
}
AnimationCurve AnimationCurve::EaseOut(float t0, float v0, float t1, float v1) {
  return Make(t0, v0, t1, v1, 2, 0);
}

AnimationCurve AnimationCurve::Constant(float t0, float v0, float t1, float v1) {
  const float inf = std::numeric_limits<float>::infinity();
  if (!(t1 > t0)) return AnimationCurve({Keyframe{t0, v1, 0, 0}});
  return AnimationCurve({Keyframe{t0, v0, 0, inf}, Keyframe{t1, v1, inf, 0}});
}

void AnimationCurve::AddKey(Keyframe key) {
  // The upper bound puts a new key after those with the same time, matching the constructor's
  // order.
  auto it = std::upper_bound(_keys.begin(), _keys.end(), key.time,
                             [](float t, const Keyframe& k) { return t < k.time; });
  _keys.insert(it, key);
}

float AnimationCurve::Evaluate(float time) const {
  if (_keys.empty()) return 0;
  if (time <= _keys.front().time) return _keys.front().value;
  if (time >= _keys.back().time) return _keys.back().value;
  // The two clamps above ensure that a key exists on both sides of this position.
  auto next = std::upper_bound(_keys.begin(), _keys.end(), time,
                               [](float t, const Keyframe& k) { return t < k.time; });
  const Keyframe& k1 = *next;
  const Keyframe& k0 = *(next - 1);
  const float dt = k1.time - k0.time;
  if (dt <= 0) return k1.value;
  // Must come before the tangents are used: infinity times a zero weight would turn the result
  // into NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float u = (time - k0.time) / dt;
  const float u2 = u * u, u3 = u2 * u;
  // Tangents are per unit of time, while u runs from 0 to 1, so they are scaled by the segment's
  // duration.
  const float m0 = k0.outTangent * dt, m1 = k1.inTangent * dt;
  // For EaseIn from (0, 0) to (1, 1) at 0.5, the value term gives 0.5 and the end tangent of 2
  // gives -0.25, so the result is 0.25, which is 0.5 squared.
  return (2 * u3 - 3 * u2 + 1) * k0.value + (u3 - 2 * u2 + u) * m0 + (-2 * u3 + 3 * u2) * k1.value +
         (u3 - u2) * m1;
}

}  // namespace engine
