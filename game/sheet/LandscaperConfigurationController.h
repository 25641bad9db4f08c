#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/sheet/GameConfigurationModel.h"

#include <cstdint>

namespace engine {
class RectTransform;
}

namespace brelvin {

// Puts a street's park track where the selected map prints it: the map's LandscaperPositions[Index].
class LandscaperConfigurationController : public ModelControllerBase<GameConfigurationModel> {
 public:
  // Layout data.
  engine::Ref<engine::RectTransform> Position;
  std::int32_t Index = 0;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
