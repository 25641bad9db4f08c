#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/sheet/GameConfigurationModel.h"

namespace engine {
class Object;
}

namespace brelvin {

// The zombie map's paths and the arrows that advance them, shown only on that map.
class ZombieConfigurationController : public ModelControllerBase<GameConfigurationModel> {
 public:
  // Layout data.
  engine::Ref<engine::Object> LeftZombies;
  engine::Ref<engine::Object> RightZombies;
  engine::Ref<engine::Object> MoveLeftZombies;
  engine::Ref<engine::Object> MoveRightZombies;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
