#pragma once

#include "core/models/ModelBase.h"

#include <cstdint>
#include <vector>

namespace brelvin {

class LocationsModel;
class TricksBonusModel;

// All trick bonuses of the sheet: the extra pools the pool score counts and the penalty-free bis still
// to be used that the number rail offers.
class TricksBonusesModel : public ModelBase {
 public:
  // Every trick bonus below this model, in sheet order, as of the last OnValidate.
  std::vector<TricksBonusModel*> Bonuses;
  // Layout data.
  engine::Ref<LocationsModel> Locations;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Locations", Locations}}; }

  std::int32_t GetPoolBonusCount() const;
  // The chosen bis bonuses less the penalty-free bis already written.
  std::int32_t GetBisBonusCount() const;

 protected:
  void OnValidate() override;
};

}  // namespace brelvin
