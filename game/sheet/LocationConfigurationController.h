#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/sheet/GameConfigurationModel.h"

namespace engine {
class Object;
}

namespace brelvin {

// The map marks of one house: which of its printed marks the selected map uses. Without the bunker mark
// object it draws nothing, as a house laid out without marks has none to switch.
class LocationConfigurationController : public ModelControllerBase<GameConfigurationModel> {
 public:
  // Layout data.
  engine::Ref<engine::Object> BunkerCapacity;
  engine::Ref<engine::Object> Barricade;
  engine::Ref<engine::Object> IceCreams;
  engine::Ref<engine::Object> Garland;
  engine::Ref<engine::Object> TricksOrTreats;
  engine::Ref<engine::Object> Infested;
  engine::Ref<engine::Object> Eggs;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
