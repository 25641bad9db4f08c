#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/scoring/TricksBonusModel.h"

namespace engine {
class Image;
}

namespace brelvin {

// One trick bonus of the Halloween map: the option chosen is ticked and the other crossed, or the whole
// bonus is struck.
class TricksBonusController : public ControllerBase<TricksBonusModel> {
 public:
  // Layout data.
  engine::Ref<engine::Image> FirstBonusOK;
  engine::Ref<engine::Image> FirstBonusKO;
  engine::Ref<engine::Image> SecondBonusOK;
  engine::Ref<engine::Image> SecondBonusKO;
  engine::Ref<engine::Image> Stroke;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
