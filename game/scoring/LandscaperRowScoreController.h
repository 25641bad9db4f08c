#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/scoring/LandscaperModel.h"

namespace engine {
class Text;
}

namespace brelvin {

// One street's park value, printed beside its slots.
class LandscaperRowScoreController : public ModelControllerBase<LandscaperModel> {
 public:
  // Layout data.
  engine::Ref<engine::Text> ScoreField;

 protected:
  void Refresh(bool setup) override;
};

}  // namespace brelvin
