#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/scoring/BulletModel.h"

namespace engine {
class Image;
}

namespace brelvin {

// One bullet of the zombie map: drawn available once earned, struck once used.
class BulletController : public ControllerBase<BulletModel> {
 public:
  // Layout data.
  engine::Ref<engine::Image> AvailableImage;
  engine::Ref<engine::Image> UsedImage;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
