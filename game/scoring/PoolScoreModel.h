#pragma once

#include "core/models/CheckableModelArray.h"
#include "core/models/ModelBase.h"
#include "game/sheet/IScoreHolder.h"
#include "game/sheet/LocationRowModelArray.h"

namespace brelvin {

class SingleScoreModel;
class TricksBonusesModel;

// The pool ladder, ticked as far as the built pools (plus the extra pools of the chosen trick bonuses).
class PoolScoreModel : public ModelBase, public IScoreHolder {
 public:
  // Layout data. TricksBonuses is on every sheet (it grants nothing off the Halloween map).
  CheckableModelArray PoolChecks;
  engine::Ref<SingleScoreModel> Score;
  LocationRowModelArray Rows;
  engine::Ref<TricksBonusesModel> TricksBonuses;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override {
    return {{"Score", Score}, {"TricksBonuses", TricksBonuses}};
  }

  // The pools counted now: valid pools on the streets plus the trick bonuses' pools.
  int PoolCount() const;
  void ComputeScore() override;
};

}  // namespace brelvin
