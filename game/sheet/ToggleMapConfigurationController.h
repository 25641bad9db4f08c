#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapType.h"

#include <vector>

namespace engine {
class Object;
}

namespace brelvin {

// Shows its objects exactly while the map of type MapType is selected.
class ToggleMapConfigurationController : public ModelControllerBase<GameConfigurationModel> {
 public:
  // Layout data.
  std::vector<engine::Ref<engine::Object>> Objects;
  brelvin::MapType MapType = MapType::Standard;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
