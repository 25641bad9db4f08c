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

// Appends the houses of one stretch of a street (no roundabout inside) where a number between the bounds
// fits. `houses` is in Index order.
//
// Every written number bounds the search, 0 included: a street that reads 0, ..., 7 has no room left of its
// 0, and the 0's own house is taken. A house that takes no number (an overrun house) is never offered but
// does not bound anything: it holds no number.
void AllowedInStretch(std::span<LocationModel* const> houses, float lower, float bigger,
                      std::vector<LocationModel*>& result) {
  const std::size_t start = result.size();
  const auto open = [](const LocationModel* house) {
    return house->StreetNumber() < 0 && !house->IsInfested();
  };
  bool anyNumbered = false;
  for (const LocationModel* house : houses)
    if (house->HasStreetNumber()) {
      anyNumbered = true;
      break;
    }
  if (!anyNumbered) {
    for (LocationModel* house : houses)
      if (open(house)) result.push_back(house);
    return;
  }
  // Positions are counted within the stretch: a roundabout before it cuts off everything on its left.
  const int count = static_cast<int>(houses.size());
  int upper = count;
  for (int i = 0; i < count; ++i)
    if (houses[i]->HasStreetNumber() && static_cast<float>(houses[i]->StreetNumber()) >= bigger) {
      upper = i;
      break;
    }
  int below = -1;
  for (int i = count - 1; i >= 0; --i)
    if (houses[i]->HasStreetNumber() && static_cast<float>(houses[i]->StreetNumber()) <= lower) {
      below = i;
      break;
    }
  int lastNumber = -10;
  int lastPosition = -1;
  for (int i = 0; i < count; ++i) {
    LocationModel* house = houses[i];
    const int number = house->StreetNumber();
    if (number >= 0) {
      // Nothing can be written between two consecutive numbers. The houses added so far are in position
      // order, so the ones to take back are the last ones of this stretch.
      if (number == lastNumber + 1 && i > lastPosition)
        while (result.size() > start && result.back()->Index() >= houses[std::max(lastPosition, 0)]->Index())
          result.pop_back();
      lastNumber = number;
      lastPosition = i;
    }
    if (below < i && i < upper && open(house)) result.push_back(house);
  }
}

// A roundabout holds no number and cuts the street: each side of it is judged on its own, as the number
// rail judges it.
void AllowedInStreet(std::span<LocationModel* const> houses, float lower, float bigger,
                     std::vector<LocationModel*>& result) {
  std::size_t first = 0;
  for (std::size_t i = 0; i <= houses.size(); ++i) {
    if (i < houses.size() && !houses[i]->IsRoundabout()) continue;
    if (i > first) AllowedInStretch(houses.subspan(first, i - first), lower, bigger, result);
    first = i + 1;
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
      AllowedInStreet(std::span<LocationModel* const>(houses.begin(), houses.end()), lowerStreetNumber,
                      biggerStreetNumber, result);
    } else {
      std::vector<LocationModel*> sorted(houses.begin(), houses.end());
      std::sort(sorted.begin(), sorted.end(), ByIndex);
      AllowedInStreet(sorted, lowerStreetNumber, biggerStreetNumber, result);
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
