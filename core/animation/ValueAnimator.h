#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/async/Task.h"
#include "engine/log/Log.h"
#include "engine/rx/Subject.h"

#include <exception>
#include <functional>
#include <optional>

namespace brelvin {

// Moves one value from where it is to a target over a duration, shaped by an easing curve. The owner calls
// Advance once per frame; the last frame always lands exactly on the target. Advance allocates nothing.
template <typename T>
class ValueAnimator {
 public:
  ValueAnimator() = default;
  virtual ~ValueAnimator() = default;
  ValueAnimator(const ValueAnimator&) = delete;
  ValueAnimator& operator=(const ValueAnimator&) = delete;

  float Duration = 0;  // seconds
  std::optional<engine::AnimationCurve> Curve;
  T TargetValue{};
  std::function<T()> Getter;
  std::function<void(const T&)> Setter;

  // Replaces whatever runs: the task of the replaced animation completes with false. Nothing is written
  // until the first Advance. An absent duration keeps the current one.
  engine::async::Task<bool> StartAnimation(const T& targetValue, std::optional<engine::AnimationCurve> curve,
                                           std::optional<float> duration = std::nullopt) {
    _taskCompletionSource.TrySetResult(false);
    _taskCompletionSource = engine::async::TaskCompletionSource<bool>();
    if (duration) Duration = *duration;
    TargetValue = targetValue;
    Curve = std::move(curve);
    SetFinished(false);
    _elapsed = 0;
    _startValue = Getter();
    return _taskCompletionSource.GetTask();
  }

  void StopAnimation() {
    SetFinished(true);
    _taskCompletionSource.TrySetResult(false);
  }

  // True while the animation goes on. A frame at exactly the duration still counts as running; the next one
  // writes the target and completes the task with true.
  bool Advance(float deltaTime) {
    if (_finished) return false;
    _elapsed += deltaTime;
    try {
      const float t = _elapsed / Duration;
      if (!(t <= 1)) {
        SetFinished(true);
        Setter(TargetValue);
        _taskCompletionSource.TrySetResult(true);
        return false;
      }
      if (!Curve) throw std::logic_error("the animation has no curve");
      const float r = Curve->Evaluate(t);
      Setter(Add(_startValue, Multiply(r, Substract(TargetValue, _startValue))));
      return true;
    } catch (const std::exception& e) {
      return Fail(e.what());
    } catch (...) {
      return Fail("unknown error");
    }
  }

  // Jumps to `value` and stops (the task completes with false).
  void SetValue(const T& value) {
    Setter(value);
    StopAnimation();
  }

  bool Finished() const { return _finished; }
  // Pushes (not finished) on every write, also when unchanged.
  void SetFinished(bool value) {
    _finished = value;
    _isRunningSubject.OnNext(!value);
  }
  // Replays the current state to each new subscriber.
  engine::rx::Observable<bool> IsRunning() const { return _isRunningSubject.AsObservable(); }

  // The task of the current (or last) animation.
  engine::async::Task<bool> CurrentTask() const { return _taskCompletionSource.GetTask(); }

 protected:
  virtual T Add(const T& first, const T& second) const = 0;
  virtual T Substract(const T& first, const T& second) const = 0;
  virtual T Multiply(float ratio, const T& value) const = 0;

 private:
  // Every form reports under the float animator's name, as the log has always read.
  bool Fail(const char* what) {
    engine::Log::Warning("An error occured during an animation with {0}: {1}", "FloatValueAnimator", what);
    SetFinished(true);
    _taskCompletionSource.TrySetResult(true);
    return false;
  }

  float _elapsed = 0;
  T _startValue{};
  bool _finished = true;
  engine::async::TaskCompletionSource<bool> _taskCompletionSource;
  engine::rx::BehaviorSubject<bool> _isRunningSubject{false};
};

}  // namespace brelvin
