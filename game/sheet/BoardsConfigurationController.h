#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/sheet/GameConfigurationModel.h"

namespace engine {
class Object;
}

namespace brelvin {

// Shows the score boards that only some maps have: the egg hunt's and the doomsday bunkers'.
class BoardsConfigurationController : public ModelControllerBase<GameConfigurationModel> {
 public:
  // Layout data.
  engine::Ref<engine::Object> EggScore;
  engine::Ref<engine::Object> DoomsdayScore;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
