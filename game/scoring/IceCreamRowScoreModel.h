#pragma once

#include "core/models/ModelBase.h"
#include "game/sheet/IScoreHolder.h"

namespace brelvin {

class CreamConeBonusModel;
class LocationRowModel;
class ScoreModelBase;

// One street's ice cream: the scoops of the houses the truck collected, plus one point per collected scoop
// house when the street is fully resolved and its cream-cone bonus is won.
class IceCreamRowScoreModel : public ModelBase, public IScoreHolder {
 public:
  // Layout data.
  engine::Ref<LocationRowModel> Row;
  engine::Ref<ScoreModelBase> Score;
  engine::Ref<CreamConeBonusModel> CreamConeBonus;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override {
    return {{"Row", Row}, {"Score", Score}, {"CreamConeBonus", CreamConeBonus}};
  }

  void ComputeScore() override;
};

}  // namespace brelvin
