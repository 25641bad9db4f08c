#pragma once

#include "core/animation/AnimatorPropertyInfo.h"
#include "core/animation/IPropertyAnimator.h"
#include "core/animation/PropertyAccess.h"
#include "core/animation/TaskUtil.h"
#include "core/animation/ValueAnimator.h"
#include "engine/AppContext.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/log/Log.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/scene/Ref.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

namespace brelvin {

// Which members of the animated value move ("float"; "x", "y" and for 3D vectors "z"). A member that is not
// listed moves.
using MemberActivity = std::map<std::string, bool, std::less<>>;

// A component next to a view that animates one property of it, named by data (TargetPropertyInfo), to a
// target with the animator's own duration and curve. A new animation replaces the running one and starts
// from the property's current value; its task completes when the value reaches the target, or when the
// animation is replaced or stopped. The property is written in this component's Update.
//
// Until the animator has initialised (its object was never active), a requested animation is remembered as
// a jump to the target, made when it initialises.
template <typename T>
class PropertyAnimatorBase : public engine::Component, public IPropertyAnimator {
 public:
  engine::Object& AnimatorObject() const override { return GetObject(); }

  const AnimatorPropertyInfo& TargetPropertyInfo() const { return _targetPropertyInfo; }
  void SetTargetPropertyInfo(AnimatorPropertyInfo info) {
    if (info == _targetPropertyInfo) return;
    _targetMember = nullptr;
    _targetPropertyInfo = std::move(info);
    ResolveTarget();
  }
  // Names the property through the engine's registry ("RectTransform", "SizeDelta").
  void SetTargetProperty(std::string_view typeName, std::string_view memberName) {
    SetTargetPropertyInfo(PropertyAccess::Info(this->Context().Properties(), typeName, memberName));
  }
  // The resolved property, or nullptr when the view type or member is unknown.
  const engine::AnimatableProperty* TargetMember() const { return _targetMember; }
  engine::Component* Target() const { return _target.Get(); }

  float DurationInSeconds() const { return _durationInSeconds; }
  void SetDurationInSeconds(float seconds) {
    _durationInSeconds = seconds;
    if (_valueAnimator) _valueAnimator->Duration = seconds;
  }
  float Duration() const { return _durationInSeconds; }
  const engine::AnimationCurve& AnimationCurve() const { return _animationCurve; }
  void SetAnimationCurve(engine::AnimationCurve curve) { _animationCurve = std::move(curve); }

  const MemberActivity& MemberActiveProperties() const { return _memberActiveProperties; }
  void SetMemberActiveProperties(MemberActivity activity) { _memberActiveProperties = std::move(activity); }
  void SetMemberActive(const std::string& member, bool active) { _memberActiveProperties[member] = active; }
  bool IsMemberActive(std::string_view member) const {
    auto it = _memberActiveProperties.find(member);
    return it == _memberActiveProperties.end() || it->second;
  }

  T TargetValue{};

  // Absent duration or curve: the animator's own.
  engine::async::Task<void> StartAnimation(const T& targetValue, std::optional<float> duration = std::nullopt,
                                           const engine::AnimationCurve* curve = nullptr) {
    TargetValue = targetValue;
    return StartAnimationWithDelay(0, duration, curve);
  }
  engine::async::Task<void> StartAnimation(std::optional<float> duration = std::nullopt,
                                           const engine::AnimationCurve* curve = nullptr) {
    return StartAnimationWithDelay(0, duration, curve);
  }
  engine::async::Task<void> StartAnimationWithDelay(const T& targetValue, float startDelay,
                                                    std::optional<float> duration = std::nullopt,
                                                    const engine::AnimationCurve* curve = nullptr) {
    TargetValue = targetValue;
    return StartAnimationWithDelay(startDelay, duration, curve);
  }
  // Waits `startDelay` seconds on this component's frame loop, then animates from the value the property has
  // at that moment.
  engine::async::Task<void> StartAnimationWithDelay(float startDelay,
                                                    std::optional<float> duration = std::nullopt,
                                                    const engine::AnimationCurve* curve = nullptr) {
    std::optional<engine::AnimationCurve> chosen;
    if (curve) chosen = *curve;
    return RunAnimation(startDelay, duration, std::move(chosen));
  }

  // Jumps to `value`, stopping any animation.
  void SetValue(const T& value) {
    EnsureInit();
    _valueAnimator->SetValue(value);
  }
  // Animated with the animator's own duration and curve, or at once (and an already completed task).
  engine::async::Task<void> SetTo(const T& targetValue, bool animation) {
    if (animation) return StartAnimation(targetValue);
    SetValue(targetValue);
    return engine::async::CompletedTask();
  }
  engine::rx::Observable<bool> IsRunning() {
    EnsureValueAnimator();
    return _valueAnimator->IsRunning();
  }
  bool Initialized() const { return _initialized; }
  void EnsureInit() {
    if (!_initialized) Init();
  }

 protected:
  // For each member key: whether it moves by default.
  virtual MemberActivity GetProperties() const = 0;
  virtual std::unique_ptr<ValueAnimator<T>> GetValueAnimator() const = 0;
  // The value to animate to, given the property's current value: inactive members keep theirs.
  virtual T BuildTargetValue(const T& currentValue, const T& targetValue) const = 0;

  void Start() override { Init(); }
  void OnEnable() override {
    if (!_initialized) Init();
  }
  void Update(float dt) override {
    // A running animation needs the next frame, even through a stretch where its curve stays flat.
    if (_valueAnimator && _valueAnimator->Advance(dt)) this->Context().Scheduler().KeepAwake();
  }

 private:
  void EnsureValueAnimator() {
    if (!_valueAnimator) _valueAnimator = GetValueAnimator();
  }

  void ResolveTarget() {
    _target = nullptr;
    if (_targetPropertyInfo.Empty()) return;
    if (!_targetMember)
      _targetMember = PropertyAccess::Resolve(this->Context().Properties(), _targetPropertyInfo);
    if (!_targetMember || _targetMember->kind != PropertyAccess::KindOf<T>()) {
      _targetMember = nullptr;
      if (!_warnedUnresolved) {
        _warnedUnresolved = true;
        engine::Log::Warning("No animatable property {} on {} for the animator of {}",
                             _targetPropertyInfo.MemberName, _targetPropertyInfo.ParentTypeFullName,
                             GetObject().Name());
      }
      return;
    }
    _target = _targetMember->find(GetObject());
  }

  void Init() {
    ResolveTarget();
    EnsureValueAnimator();
    _valueAnimator->Getter = [this] { return Read(); };
    _valueAnimator->Setter = [this](const T& v) { Write(v); };
    _valueAnimator->Duration = _durationInSeconds;
    _initialized = true;
    if (_mustStartWhenInitialized && _target) {
      _mustStartWhenInitialized = false;
      Write(TargetValue);
    }
  }

  T Read() const {
    engine::Component* view = _target.Get();
    if (!view || !_targetMember) throw std::runtime_error("the animated view is gone");
    return PropertyAccess::Read<T>(*_targetMember, *view);
  }
  void Write(const T& value) {
    engine::Component* view = _target.Get();
    if (!view || !_targetMember) throw std::runtime_error("the animated view is gone");
    PropertyAccess::Write<T>(*_targetMember, *view, value);
  }

  engine::async::Task<void> RunAnimation(float startDelay, std::optional<float> duration,
                                         std::optional<engine::AnimationCurve> curve) {
    if (!_initialized || !_target) {
      _mustStartWhenInitialized = true;
      co_return;
    }
    if (startDelay != 0) {
      engine::async::Task<bool> delay = TaskUtil::Delay(startDelay, *this);
      co_await delay;
    }
    if (!_target) co_return;
    const T current = Read();
    if (!_valueAnimator) co_return;
    // Everything the start needs is worked out before the await: temporaries inside an awaited expression
    // are not safe with GCC 12's coroutines.
    if (!curve) curve = _animationCurve;
    const float seconds = duration ? *duration : _durationInSeconds;
    const T target = BuildTargetValue(current, TargetValue);
    engine::async::Task<bool> motion = _valueAnimator->StartAnimation(target, std::move(curve), seconds);
    co_await motion;
  }

  engine::AnimationCurve _animationCurve = engine::AnimationCurve::EaseInOut();
  float _durationInSeconds = 0.25f;
  AnimatorPropertyInfo _targetPropertyInfo;
  engine::Ref<engine::Component> _target;
  std::unique_ptr<ValueAnimator<T>> _valueAnimator;
  MemberActivity _memberActiveProperties;
  const engine::AnimatableProperty* _targetMember = nullptr;
  bool _initialized = false;
  bool _mustStartWhenInitialized = false;
  bool _warnedUnresolved = false;
};

}  // namespace brelvin
