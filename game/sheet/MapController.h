#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/sheet/GameConfigurationModel.h"

namespace engine {
class Image;
}

namespace brelvin {

// The map's background: the picture of the selected map, "Sprites/" followed by its MapPath.
class MapController : public ModelControllerBase<GameConfigurationModel> {
 public:
  // Layout data.
  engine::Ref<engine::Image> Background;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
