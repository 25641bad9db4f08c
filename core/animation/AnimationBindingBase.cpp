/*
 * Resolves a described property to a member of a view component, then blends that member from a
 * remembered start value towards TargetValue. StoreTargetPropertyInfo and Start lead to
 * FindTarget, which sets the member, component and adapter that the reads and writes depend on.
 * LateUpdate watches IsBindingActive for changes and passes the start value to ApplyProgression.
 * While no component is found, reads give nothing and writes do nothing.
 */
#include "core/animation/AnimationBindingBase.h"

#include "core/animation/AnimationBinding.h"
#include "core/animation/AnimationPropertyBinder.h"
#include "core/animation/IdentityPropertyAdapter.h"
#include "core/animation/Vector2PropertyAdapter.h"
#include "core/animation/Vector3PropertyAdapter.h"
#include "engine/AppContext.h"
#include "engine/scene/Object.h"

namespace brelvin {

namespace {
template <typename T>
void RegisterKeyedFieldsOf(engine::PropertyRegistry& registry, const char* name, const char* fullName) {
  // Animation tracks carry floats, so the bool is exposed as 1 or 0 and read back against 0.5.
  registry.For<T>(name, fullName)
      .Float("TargetValue", &T::TargetValue, [](T& b, float v) { b.TargetValue = v; })
      .Float("Progression", &T::Progression, [](T& b, float v) { b.Progression = v; })
      .Float(
          "IsBindingActive", [](const T& b) { return b.IsBindingActive ? 1.0f : 0.0f; },
          [](T& b, float v) { b.IsBindingActive = v > 0.5f; });
}
}  // namespace

AnimationBindingBase::AnimationBindingBase() = default;

void AnimationBindingBase::RegisterKeyedFields(engine::PropertyRegistry& registry) {
  registry.RegisterOnce("brelvin::AnimationBindingBase", [](engine::PropertyRegistry& r) {
    RegisterKeyedFieldsOf<AnimationBinding>(r, "AnimationBinding", "brelvin::AnimationBinding");
    RegisterKeyedFieldsOf<AnimationPropertyBinder>(r, "AnimationPropertyBinder",
                                                   "brelvin::AnimationPropertyBinder");
  });
}

void AnimationBindingBase::StoreTargetPropertyInfo(AnimatorPropertyInfo info, bool lookUpNow) {
  // Setting an equal info again keeps the component already found.
  if (info == _targetPropertyInfo) return;
  // Must be cleared, because FindTarget resolves the member only when it is null and would
  // otherwise keep driving the old property.
  _targetMember = nullptr;
  _target = nullptr;
  _targetPropertyInfo = std::move(info);
  if (lookUpNow) FindTarget();
}

void AnimationBindingBase::FindTarget() {
  _target = nullptr;
  if (!_targetMember) _targetMember = PropertyAccess::Resolve(Context().Properties(), _targetPropertyInfo);
  if (_targetMember) _target = _targetMember->find(GetObject());
  // The adapter follows the property's value type by name, as the scene data gives it.
  const std::string typeName = _targetMember ? PropertyAccess::MemberTypeName(_targetMember->kind)
                                             : _targetPropertyInfo.MemberTypeName;
  if (typeName == "Vector3")
    _propertyAdapter = std::make_unique<Vector3PropertyAdapter>();
  else if (typeName == "Vector2")
    _propertyAdapter = std::make_unique<Vector2PropertyAdapter>();
  else
    _propertyAdapter = std::make_unique<IdentityPropertyAdapter>();
}

void AnimationBindingBase::Start() {
  FindTarget();
}

std::optional<PropertyValue> AnimationBindingBase::ReadProperty() const {
  engine::Component* view = _target.Get();
  if (!view || !_targetMember) return std::nullopt;
  return PropertyAccess::ReadValue(*_targetMember, *view);
}

void AnimationBindingBase::WriteProperty(const PropertyValue& value) {
  engine::Component* view = _target.Get();
  if (!view || !_targetMember) return;
  PropertyAccess::WriteValue(*_targetMember, *view, value);
}

void AnimationBindingBase::ApplyProgression(float progression, const PropertyValue& initialValue) {
  const auto current = ReadProperty();
  if (!current || !_propertyAdapter) return;
  // Blending starts from the initial value, not the current one, so repeated frames do not add up:
  // from 10 to 20 at 0.25 gives 12.5 each time. Progression is not clamped here, so 1.5 gives 25.
  const float a = _propertyAdapter->ConvertToFloat(MemberActiveProperties, initialValue);
  const float v = a + (TargetValue - a) * progression;
  WriteProperty(_propertyAdapter->ConvertFromFloat(MemberActiveProperties, *current, v));
}

void AnimationBindingBase::LateUpdate(float /*dt*/) {
  if (!_wasBindingActive && IsBindingActive) {
    // Captured before this frame's blend below, so the start value is the untouched one.
    if (auto value = ReadProperty()) _initialValue = value;
  }
  // Runs once, on the frame the binding goes off. Later changes to the property by others are left
  // alone.
  if (_wasBindingActive && !IsBindingActive && _initialValue) WriteProperty(*_initialValue);
  if (IsBindingActive && _initialValue) ApplyProgression(Progression, *_initialValue);
  _wasBindingActive = IsBindingActive;
}

}  // namespace brelvin
