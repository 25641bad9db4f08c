#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/scoring/TreatsBonusesModel.h"

#include <cstdint>

namespace engine {
class Image;
}

namespace brelvin {

// One of the three printed treats scores: circled when it is the score kept, struck when struck out.
class TreatsBonusCheckController : public ControllerBase<TreatsBonusesModel> {
 public:
  // Layout data.
  std::int32_t TargetIndex = 0;
  engine::Ref<engine::Image> SelectionImage;
  // May be absent.
  engine::Ref<engine::Image> StrokeImage;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
