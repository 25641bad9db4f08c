#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/scoring/EasterEggHuntScoreModel.h"

#include <cstdint>

namespace engine {
class Image;
}

namespace brelvin {

// One band of the egg track: its circle is drawn while the eggs collected fall in [Min, Max).
class EggCheckController : public ControllerBase<EasterEggHuntScoreModel> {
 public:
  // Layout data.
  engine::Ref<engine::Image> Circle;
  std::int32_t Min = 0;
  std::int32_t Max = 0;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
