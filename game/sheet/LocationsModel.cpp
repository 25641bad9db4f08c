#include "game/sheet/LocationsModel.h"

#include "game/sheet/FenceModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"

#include <algorithm>
#include <span>

namespace brelvin {
namespace {

bool ByIndex(const LocationModel* a, const LocationModel* b) {
  return a->Index() < b->Index();
}

// Appends the houses of one street where a number between the bounds fits. `houses` is in Index order.
template <typename It>
void AllowedInStreet(It first, It last, float lower, float bigger, std::vector<LocationModel*>& result) {
  const std::span<LocationModel* const> houses(first, last);
  const std::size_t start = result.size();
  // A house numbered 0 does not bound the search: only numbers above 0 do.
  bool anyNumbered = false;
  for (const LocationModel* house : houses)
    if (house->StreetNumber() > 0) {
      anyNumbered = true;
      break;
    }
  if (!anyNumbered) {
    result.insert(result.end(), houses.begin(), houses.end());
    return;
  }
  int upper = static_cast<int>(houses.size());
  for (const LocationModel* house : houses)
    if (house->StreetNumber() > 0 && static_cast<float>(house->StreetNumber()) >= bigger) {
      upper = house->Index();
      break;
    }
  int below = -1;
  for (auto it = houses.rbegin(); it != houses.rend(); ++it)
    if ((*it)->StreetNumber() > 0 && static_cast<float>((*it)->StreetNumber()) <= lower) {
      below = (*it)->Index();
      break;
    }
  int lastNumber = -10;
  int lastPosition = -1;
  for (LocationModel* house : houses) {
    const int i = house->Index();
    const int number = house->StreetNumber();
    if (number >= 0) {
      // Nothing can be written between two consecutive numbers. The houses added so far are in position
      // order, so the ones to take back are the last ones of this street.
      if (number == lastNumber + 1 && i > lastPosition)
        while (result.size() > start && result.back()->Index() >= lastPosition) result.pop_back();
      lastNumber = number;
      lastPosition = i;
    }
    if (below < i && i < upper && number < 0) result.push_back(house);
  }
}

}  // namespace

std::vector<LocationModel*> LocationsModel::GetAllowedLocations(float lowerStreetNumber,
                                                                float biggerStreetNumber) const {
  std::vector<LocationModel*> result;
  result.reserve(48);
  for (std::size_t r = 0; r < 3; ++r) {
    const LocationRowModel* row = Rows[r];  // throws when the sheet has fewer than three streets
    const LocationModelArray& houses = row->Locations;
    if (std::is_sorted(houses.begin(), houses.end(), ByIndex)) {
      AllowedInStreet(houses.begin(), houses.end(), lowerStreetNumber, biggerStreetNumber, result);
    } else {
      std::vector<LocationModel*> sorted(houses.begin(), houses.end());
      std::sort(sorted.begin(), sorted.end(), ByIndex);
      AllowedInStreet(sorted.begin(), sorted.end(), lowerStreetNumber, biggerStreetNumber, result);
    }
  }
  return result;
}

void LocationsModel::ComputeRoundaboutCount() {
  std::int32_t count = 0;
  for (const LocationRowModel* row : Rows)
    if (row)
      for (const LocationModel* house : row->Locations)
        if (house->IsRoundabout()) ++count;
  _roundaboutCount = count;
}

void LocationsModel::OnValidate() {
  ModelBase::OnValidate();
  _sub.Dispose();
  _sub = OnAnyChildPropertyChanged(Rows)
             .Where([](const std::string& name) { return name == "BunkerCapacityCount"; })
             .Subscribe([this](const std::string&) {
               std::int32_t total = 0;
               for (const LocationRowModel* row : Rows)
                 if (row) total += row->BunkerCapacityCount();
               SetTotalBunkerCapacityCount(total);
             });
}

void LocationsModel::RemoveTemporary() {
  for (LocationRowModel* row : Rows) {
    if (!row) continue;
    for (LocationModel* house : row->Locations) {
      if (house->IsTemporary()) {
        if (house->HasStreetNumber()) {
          house->SetStreetNumber(-1);
          house->SetIsBis(false);
          house->SetIsPoolValid(false);
        }
        house->SetIsTemporary(false);
      }
      if (FenceModel* fence = house->Fence(); fence && fence->IsTemporary()) {
        fence->SetIsTemporary(false);
        fence->SetIsSet(false);
      }
      if (HousingEstatePartModel* part = house->HousingEstatePart(); part && part->IsTemporary()) {
        part->SetIsTemporary(false);
        part->SetIsSet(false);
      }
    }
  }
}

}  // namespace brelvin
