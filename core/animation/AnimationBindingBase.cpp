#include "core/animation/AnimationBindingBase.h"

#include "core/animation/AnimationBinding.h"
#include "core/animation/AnimationPropertyBinder.h"
#include "core/animation/IdentityPropertyAdapter.h"
#include "core/animation/Vector2PropertyAdapter.h"
#include "core/animation/Vector3PropertyAdapter.h"
#include "engine/scene/Object.h"

namespace brelvin {

namespace {
template <typename T>
void RegisterKeyedFieldsOf(const char* name, const char* fullName) {
  engine::PropertyRegistry::RegisterFloat<T>(
      name, fullName, "TargetValue", [](const T& b) { return b.TargetValue; },
      [](T& b, float v) { b.TargetValue = v; });
  engine::PropertyRegistry::RegisterFloat<T>(
      name, fullName, "Progression", [](const T& b) { return b.Progression; },
      [](T& b, float v) { b.Progression = v; });
  engine::PropertyRegistry::RegisterFloat<T>(
      name, fullName, "IsBindingActive", [](const T& b) { return b.IsBindingActive ? 1.0f : 0.0f; },
      [](T& b, float v) { b.IsBindingActive = v > 0.5f; });
}
}  // namespace

AnimationBindingBase::AnimationBindingBase() { RegisterKeyedFields(); }

void AnimationBindingBase::RegisterKeyedFields() {
  static const bool registered = [] {
    RegisterKeyedFieldsOf<AnimationBinding>("AnimationBinding", "brelvin::AnimationBinding");
    RegisterKeyedFieldsOf<AnimationPropertyBinder>("AnimationPropertyBinder", "brelvin::AnimationPropertyBinder");
    return true;
  }();
  (void)registered;
}

void AnimationBindingBase::StoreTargetPropertyInfo(AnimatorPropertyInfo info, bool lookUpNow) {
  if (info == _targetPropertyInfo) return;
  _targetMember = nullptr;
  _target = nullptr;
  _targetPropertyInfo = std::move(info);
  if (lookUpNow) FindTarget();
}

void AnimationBindingBase::FindTarget() {
  _target = nullptr;
  if (!_targetMember) _targetMember = PropertyAccess::Resolve(_targetPropertyInfo);
  if (_targetMember) _target = _targetMember->find(GetObject());
  // The adapter follows the property's value type by name, as the scene data gives it.
  const std::string typeName =
      _targetMember ? PropertyAccess::MemberTypeName(_targetMember->kind) : _targetPropertyInfo.MemberTypeName;
  if (typeName == "Vector3") _propertyAdapter = std::make_unique<Vector3PropertyAdapter>();
  else if (typeName == "Vector2") _propertyAdapter = std::make_unique<Vector2PropertyAdapter>();
  else _propertyAdapter = std::make_unique<IdentityPropertyAdapter>();
}

void AnimationBindingBase::Start() { FindTarget(); }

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
  const float a = _propertyAdapter->ConvertToFloat(MemberActiveProperties, initialValue);
  const float v = a + (TargetValue - a) * progression;
  WriteProperty(_propertyAdapter->ConvertFromFloat(MemberActiveProperties, *current, v));
}

void AnimationBindingBase::LateUpdate(float /*dt*/) {
  if (!_wasBindingActive && IsBindingActive) {
    if (auto value = ReadProperty()) _initialValue = value;
  }
  if (_wasBindingActive && !IsBindingActive && _initialValue) WriteProperty(*_initialValue);
  if (IsBindingActive && _initialValue) ApplyProgression(Progression, *_initialValue);
  _wasBindingActive = IsBindingActive;
}

}  // namespace brelvin
