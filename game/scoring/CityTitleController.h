#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Ref.h"
#include "game/sheet/GameConfigurationModel.h"

namespace engine {
class InputField;
class RectTransform;
}  // namespace engine

namespace brelvin {

class CityTitleModel;

// The field in which the player writes the town's name on the map; it sits where the selected map prints the
// title, turned as the map turns it. A read-only field shows the name but takes no typing.
class CityTitleController : public ControllerBase<GameConfigurationModel> {
 public:
  // Layout data.
  bool IsReadOnly = false;
  engine::Ref<brelvin::CityTitleModel> CityTitleModel;
  engine::Ref<engine::InputField> InputField;
  engine::Ref<engine::RectTransform> FieldTransform;

  void OnValueChanged();
  void OnModelTitleChanged();

 protected:
  void Refresh(bool setup) override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Wire();

  engine::rx::Subscription _cityTitleModelSub;
  engine::rx::Subscription _valueChangedSub;
};

}  // namespace brelvin
