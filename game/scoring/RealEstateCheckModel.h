#pragma once

#include "core/models/CheckableModel.h"

namespace brelvin {

// One box of an estate size's value ladder. On the zombie map some boxes carry a bullet: ticking one gives
// the player one more bullet. HasBullet is layout data and is not saved.
class RealEstateCheckModel : public CheckableModel {
 public:
  bool HasBullet() const { return _hasBullet; }
  void SetHasBullet(bool value) { SetProperty(_hasBullet, value, "HasBullet"); }

  // A provisional tick saved in the middle of a turn belongs to a turn that is gone: it comes back unticked.
  void LoadFromRecord(const CheckableData& data) override;

 private:
  bool _hasBullet = false;
};

using RealEstateCheckModelArray = SerializableArray<RealEstateCheckModel*>;

}  // namespace brelvin
