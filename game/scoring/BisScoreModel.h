#pragma once

#include "core/models/CheckableModelArray.h"
#include "core/models/ModelBase.h"
#include "game/sheet/IScoreHolder.h"

namespace brelvin {

class LocationsModel;
class SingleScoreModel;

// The bis ladder, ticked as far as the bis numbers that are not penalty-free.
class BisScoreModel : public ModelBase, public IScoreHolder {
 public:
  static constexpr double CheckDebounceSeconds = 0.5;

  // Taken by OnValidate from this object.
  engine::Ref<SingleScoreModel> Score;
  // Every box below this model, in sheet order, as of the last OnValidate.
  CheckableModelArray BisChecks;
  // Layout data.
  engine::Ref<LocationsModel> Locations;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Score", Score}, {"Locations", Locations}}; }

  int BisCount() const;
  void ComputeScore() override;

 protected:
  void OnValidate() override;

 private:
  engine::rx::Subscription _anyPropertyChanged;
};

}  // namespace brelvin
