#pragma once

#include "core/interaction/IAddOrRemoveModel.h"
#include "core/models/CheckableModelArray.h"
#include "core/models/ModelBase.h"
#include "game/sheet/IScoreHolder.h"

#include <cstdint>

namespace brelvin {

class SingleScoreModel;

// The refusal boxes: one is ticked each time no card can be used; more than two end the game.
class RefusalModel : public ModelBase, public IScoreHolder, public IAddOrRemoveModel {
 public:
  // Taken by OnValidate from this object.
  engine::Ref<SingleScoreModel> Score;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Score", Score}}; }
  // Layout data.
  CheckableModelArray RefusalChecks;

  std::int32_t RefusalCount() const;
  // The refusal the card step forces: ticks the first unticked box, a locked one included.
  void SetCheckedNextAvailable();
  // Raise "Add" / "Remove" after the change, so the score board recomputes.
  void Add() override;
  void Remove() override;
  void ComputeScore() override;

 protected:
  void OnValidate() override;
};

}  // namespace brelvin
