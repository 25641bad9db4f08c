#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Ref.h"
#include "game/sheet/LocationRowModel.h"

namespace engine {
class Text;
}

namespace brelvin {

class GameConfigurationModel;

// One street's bunker capacity, printed only on a map that scores bunkers; it follows the map selection too.
class RowBunkerCapacityCountController : public ControllerBase<LocationRowModel> {
 public:
  // Layout data.
  engine::Ref<GameConfigurationModel> Configuration;
  engine::Ref<engine::Text> BunkerCapacityText;

 protected:
  void Start() override;
  void Refresh(bool setup) override;
  void OnDestroy() override;

 private:
  engine::rx::Subscription _configObs;
};

}  // namespace brelvin
