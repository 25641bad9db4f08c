#pragma once

#include "core/models/ModelBase.h"
#include "game/scoring/LandscaperModel.h"
#include "game/sheet/IScoreHolder.h"

namespace brelvin {

class SingleScoreModel;

// The parks total: the three streets' values added.
class LandscaperScoreModel : public ModelBase, public IScoreHolder {
 public:
  // Layout data: the three streets' park slots, top to bottom, and the total.
  LandscaperModelArray Rows;
  engine::Ref<SingleScoreModel> Score;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Score", Score}}; }

  void ComputeScore() override;
};

}  // namespace brelvin
