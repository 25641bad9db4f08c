#pragma once

#include <vector>

namespace engine {

// One key of a curve: a value at a time, with the slopes on either side (cubic Hermite between keys).
// An infinite tangent makes the curve hold the left key's value up to the next key (a step).
struct Keyframe {
  float time = 0;
  float value = 0;
  float inTangent = 0;
  float outTangent = 0;
};

// An easing or keyframe curve. Evaluate clamps outside the first and last keys; an empty curve is 0.
// Evaluate allocates nothing.
class AnimationCurve {
 public:
  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys);

  // Presets from (t0, v0) to (t1, v1). EaseInOut is a smooth step, EaseIn starts slowly (quadratic),
  // EaseOut ends slowly, Constant holds v0 until t1 and then v1.
  static AnimationCurve Linear(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  static AnimationCurve EaseInOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  static AnimationCurve EaseIn(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  static AnimationCurve EaseOut(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);
  static AnimationCurve Constant(float t0 = 0, float v0 = 0, float t1 = 1, float v1 = 1);

  float Evaluate(float time) const;

  // Keeps the keys sorted by time.
  void AddKey(Keyframe key);
  void AddKey(float time, float value) { AddKey(Keyframe{time, value, 0, 0}); }
  const std::vector<Keyframe>& Keys() const { return _keys; }
  bool Empty() const { return _keys.empty(); }
  float StartTime() const { return _keys.empty() ? 0 : _keys.front().time; }
  float EndTime() const { return _keys.empty() ? 0 : _keys.back().time; }

 private:
  std::vector<Keyframe> _keys;
};

}  // namespace engine
