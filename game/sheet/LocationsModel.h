#pragma once

#include "core/models/ModelBase.h"
#include "game/sheet/LocationRowModelArray.h"

#include <cstdint>
#include <vector>

namespace brelvin {

class LocationModel;

// The sheet's three streets and the questions that span them: where a number may go, how many roundabouts
// the sheet holds, the total bunker capacity.
class LocationsModel : public ModelBase {
 public:
  // Layout only: the three streets, top to bottom.
  LocationRowModelArray Rows;

  // The empty houses of the three streets where a number between the two bounds may be written, each house
  // once, street by street and left to right. Every written number bounds the search (0 included); a
  // roundabout cuts its street in two, and neither it nor an overrun house is ever offered. Needs exactly
  // three streets.
  std::vector<LocationModel*> GetAllowedLocations(float lowerStreetNumber, float biggerStreetNumber) const;

  std::int32_t RoundaboutCount() const { return _roundaboutCount; }
  void ComputeRoundaboutCount();
  bool CanAddRoundabout() const { return _roundaboutCount < 2; }

  std::int32_t TotalBunkerCapacityCount() const { return _totalBunkerCapacityCount; }
  void SetTotalBunkerCapacityCount(std::int32_t value) {
    SetProperty(_totalBunkerCapacityCount, value, "TotalBunkerCapacityCount");
  }

  // Takes back what an unconfirmed turn left temporary: numbers (with their bis and pool marks), drawn
  // fences and estate claims. A save taken in the middle of a turn holds them; the turn itself is gone.
  void RemoveTemporary();

 protected:
  void OnValidate() override;
  void OnResetData() override { _roundaboutCount = 0; }

 private:
  std::int32_t _totalBunkerCapacityCount = 0;
  engine::rx::Subscription _sub;
  std::int32_t _roundaboutCount = 0;
};

}  // namespace brelvin
