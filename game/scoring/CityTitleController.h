#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/sheet/GameConfigurationModel.h"

namespace engine {
class InputField;
class RectTransform;
}  // namespace engine

namespace brelvin {

// The field in which the player writes the town's name on the map: it sits where the selected map prints
// the title, turned as the map turns it, and follows the map when another is chosen.
class CityTitleController : public ControllerBase<GameConfigurationModel> {
 public:
  // Layout data.
  bool IsReadOnly = false;
  engine::Ref<engine::InputField> InputField;
  engine::Ref<engine::RectTransform> FieldTransform;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
