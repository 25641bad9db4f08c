#pragma once

#include "core/models/CheckableModelArray.h"
#include "core/models/ModelBase.h"
#include "game/sheet/IScoreHolder.h"

namespace brelvin {

class LocationsModel;
class ScoreModelBase;

// The roundabout penalty: one box ticked per roundabout on the sheet, worth the value of the first box left
// unticked (0 when every box is ticked).
class RoundaboutModel : public ModelBase, public IScoreHolder {
 public:
  // Layout only: where the score is written, the boxes in order, the streets.
  engine::Ref<ScoreModelBase> Score;
  CheckableModelArray Checks;
  engine::Ref<LocationsModel> Locations;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Score", Score}, {"Locations", Locations}}; }

  void ComputeScore() override;
};

}  // namespace brelvin
