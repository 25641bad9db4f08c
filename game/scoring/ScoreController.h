#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/scoring/ScoreModelBase.h"

namespace engine {
class Text;
}

namespace brelvin {

// Prints one score as plain decimal digits; with ShowAbsoluteValue, without its sign (the penalty tracks
// are printed under a minus label).
class ScoreController : public ModelControllerBase<ScoreModelBase> {
 public:
  // Layout data.
  bool ShowAbsoluteValue = false;
  engine::Ref<engine::Text> ScoreText;

  // The text this view prints for `score`: the magnitude is taken in 64 bits, so the lowest integer prints
  // its true magnitude instead of overflowing.
  static std::string Format(std::int32_t score, bool absolute);

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
