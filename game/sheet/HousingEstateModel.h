#pragma once

#include <vector>

namespace brelvin {

class LocationModel;

// One housing estate: a run of numbered houses between two boundaries, left to right.
class HousingEstateModel {
 public:
  std::vector<LocationModel*> Locations;

  // Spends the estate on a city plan: every house of it is marked used.
  void SetUsed() const;
};

}  // namespace brelvin
