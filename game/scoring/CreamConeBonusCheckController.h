#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/scoring/CreamConeBonusModel.h"

namespace engine {
class Image;
}

namespace brelvin {

// One street's cream-cone bonus: circled when won, struck when lost, blank while undecided.
class CreamConeBonusCheckController : public ControllerBase<CreamConeBonusModel> {
 public:
  // Layout data.
  engine::Ref<engine::Image> SelectionImage;
  engine::Ref<engine::Image> StrokeImage;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
