#pragma once

#include "core/animation/AnimatorPropertyInfo.h"
#include "core/animation/IPropertyAdapter.h"
#include "core/animation/PropertyAccess.h"
#include "core/animation/PropertyValue.h"
#include "engine/AppContext.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <optional>
#include <string_view>

namespace brelvin {

// Lets a keyframed animation drive a view property that it cannot reach directly: the animation keys three
// plain fields (TargetValue, Progression, IsBindingActive) and the binding, each frame after the animations
// ran, moves the property from its value at activation towards TargetValue by Progression, and puts it back
// when the binding is switched off.
class AnimationBindingBase : public engine::Component {
 public:
  // Makes the three keyed fields reachable by the engine's animation tracks: "AnimationBinding" and
  // "AnimationPropertyBinder", properties "TargetValue", "Progression" and "IsBindingActive" (above 0.5 is
  // on).
  AnimationBindingBase();
  // The keyed fields of the binding types (TargetValue, Progression, IsBindingActive) as animatable
  // properties; done once per registry.
  static void RegisterKeyedFields(engine::PropertyRegistry& registry);

  float TargetValue = 0;
  float Progression = 0;
  bool IsBindingActive = false;
  // Which members of a vector property are driven; a member not listed is not.
  ActiveMembers MemberActiveProperties;

  const AnimatorPropertyInfo& TargetPropertyInfo() const { return _targetPropertyInfo; }
  void SetTargetProperty(std::string_view typeName, std::string_view memberName) {
    SetTargetPropertyInfo(PropertyAccess::Info(Context().Properties(), typeName, memberName));
  }
  virtual void SetTargetPropertyInfo(AnimatorPropertyInfo info) = 0;

  const IPropertyAdapter* PropertyAdapter() const { return _propertyAdapter.get(); }
  engine::Component* Target() const { return _target.Get(); }

 protected:
  void Start() override;
  void LateUpdate(float dt) override;

  // Stores the info; when `lookUpNow`, finds the view component again at once.
  void StoreTargetPropertyInfo(AnimatorPropertyInfo info, bool lookUpNow);
  void FindTarget();
  std::optional<PropertyValue> ReadProperty() const;
  void WriteProperty(const PropertyValue& value);
  // The property moved `progression` of the way from `initialValue` to TargetValue, along the driven members.
  void ApplyProgression(float progression, const PropertyValue& initialValue);

  std::optional<PropertyValue> _initialValue;
  bool _wasBindingActive = false;

 private:
  AnimatorPropertyInfo _targetPropertyInfo;
  engine::Ref<engine::Component> _target;
  const engine::AnimatableProperty* _targetMember = nullptr;
  std::unique_ptr<IPropertyAdapter> _propertyAdapter;
};

}  // namespace brelvin
