/*
 * Keeps a street's derived state in step with its houses along two paths that OnValidate sets up.
 * House changes are gathered into one delayed pass over estates, selectability and bunker
 * capacity, while a change of the fill list or of the truck's direction replays the whole drive at
 * once. Both read Locations, so OnValidate has to fill it first. Saving writes the fill list as
 * house indices; loading turns them back into houses and, like a reset, goes through the setter
 * that replays the drive.
 */
#include "game/sheet/LocationRowModel.h"

#include "engine/AppContext.h"
#include "engine/scene/Object.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/TruckModel.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

namespace brelvin {
namespace {

// Matches the house's own Index rather than its slot, and passes over empty slots.
LocationModel* FindByIndex(const LocationModelArray& locations, std::int32_t index) {
  for (LocationModel* location : locations)
    if (location && location->Index() == index) return location;
  return nullptr;
}

}  // namespace

void LocationRowModel::OnValidate() {
  ModelBase::OnValidate();
  const std::vector<LocationModel*> houses = GetObject().GetComponentsInChildren<LocationModel>(false);
  Locations.CopyFrom(houses);
  for (LocationModel* house : houses) house->SetParent(this);

  // Ended before a new one is made, so that running OnValidate again does not stack a second
  // handler on the same houses.
  _anyPropertyChanged.Dispose();
  // The handler ignores the name; the text only gives both streams one element type for the merge.
  const auto arrayChanged = Locations.CollectionChangedObservable().Select(
      [](const engine::rx::Unit&) { return std::string("Locations"); });
  _anyPropertyChanged = OnAnyChildPropertyChanged(Locations)
                            .Merge(arrayChanged)
                            .Throttle(HouseChangeQuietSeconds, Context().Scheduler())
                            .Subscribe([this](const std::string&) { OnHouseChangePass(); });

  _truckIsReverseChanged.Dispose();
  // OnLocationOrderChanged sets the truck's position itself, so only a change of direction may
  // start it from here.
  _truckIsReverseChanged = Truck->PropertyObservable()
                               .Where([](const std::string& name) { return name == "IsTruckReverse"; })
                               .Subscribe([this](const std::string&) { OnLocationOrderChanged(); });
}

void LocationRowModel::SetFilledLocations(std::vector<LocationModel*> locations) {
  _filledLocations = std::move(locations);
  RaisePropertyChanged("FilledLocations");
  OnLocationOrderChanged();
}

void LocationRowModel::AddToFilledLocations(LocationModel* location) {
  // A house already listed keeps its earlier place, because the order of the list is the truck's
  // route.
  if (std::find(_filledLocations.begin(), _filledLocations.end(), location) == _filledLocations.end())
    _filledLocations.push_back(location);
  OnLocationOrderChanged();
}

void LocationRowModel::TryRemoveFromFilledLocations(LocationModel* location) {
  const auto it = std::find(_filledLocations.begin(), _filledLocations.end(), location);
  if (it != _filledLocations.end()) _filledLocations.erase(it);
  OnLocationOrderChanged();
}

LocationModel* LocationRowModel::GetLocation(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= Locations.Count()) return nullptr;
  return Locations[static_cast<std::size_t>(index)];
}

FenceModel* LocationRowModel::GetFence(int index) const {
  const LocationModel* location = GetLocation(index);
  return location ? location->Fence() : nullptr;
}

// Walks the street once, growing a run of numbered houses that may begin only at the street's
// start or right after a closed fence. An unnumbered house spoils the run until the next fence.
// With six houses, all numbered but the fifth, and one fence after the second, the result is a
// single estate of size 2: houses three and four are dropped at the gap, and the sixth cannot
// start a run.
std::map<int, std::vector<HousingEstateModel>> LocationRowModel::GetHousingEstates(bool countUsed) const {
  std::map<int, std::vector<HousingEstateModel>> estates;
  HousingEstateModel current;
  bool inRun = false;
  bool mayStart = true;
  const std::size_t count = Locations.Count();
  for (std::size_t i = 0; i < count; ++i) {
    LocationModel* house = Locations[i];
    inRun = house->HasStreetNumber() && (inRun || mayStart);
    if (inRun)
      current.Locations.push_back(house);
    else
      current.Locations.clear();
    const FenceModel* fence = house->Fence();
    if ((fence && fence->IsSetOrRoundaboutOrInfested()) || i + 1 == count) {
      // An estate is spent on a plan as a whole, so its last house speaks for all of it.
      if (inRun && (countUsed || !house->UsedInHousingEstate())) {
        // Read before the move below, which leaves the list without a dependable size.
        const int size = static_cast<int>(current.Locations.size());
        estates[size].push_back(std::move(current));
      }
      current = HousingEstateModel{};
      mayStart = true;
    } else {
      mayStart = false;
    }
  }
  return estates;
}

std::vector<HousingEstateModel> LocationRowModel::GetHousingEstates(int targetSize, bool countUsed) const {
  auto estates = GetHousingEstates(countUsed);
  const auto it = estates.find(targetSize);
  if (it == estates.end()) return {};
  return std::move(it->second);
}

void LocationRowModel::OnHouseChangePass() {
  // Spent estates are counted too, so their parts stay selectable.
  const auto estates = GetHousingEstates(true);
  std::vector<const LocationModel*> inEstate;
  for (const auto& [size, list] : estates)
    for (const HousingEstateModel& estate : list)
      inEstate.insert(inEstate.end(), estate.Locations.begin(), estate.Locations.end());
  for (LocationModel* house : Locations) {
    if (HousingEstatePartModel* part = house->HousingEstatePart())
      part->SetCanSelect(std::find(inEstate.begin(), inEstate.end(), house) != inEstate.end());
  }
  RaisePropertyChanged("OnLocationsPropertyChanged");
  std::int32_t capacity = 0;
  // A bunker in a house without a number, stored as a negative, adds nothing: 7, 4 and -1 give 11.
  for (const LocationModel* house : Locations)
    if (house->HasBunker() && house->StreetNumber() >= 0) capacity += house->StreetNumber();
  SetBunkerCapacityCount(capacity);
}

// Clears every mark and replays the list from its start, so a removed house leaves no trace.
// Driving forward over five houses filled in the order 3, 1, 4: filling 3 marks 0 to 2 missed and
// collects 3, 1 is already missed and stays so, and 4 is collected, leaving the truck at 4. In
// reverse the same list collects 3 and 1, and the truck ends at 1.
void LocationRowModel::OnLocationOrderChanged() {
  for (LocationModel* house : Locations) {
    house->SetIceCreamCollected(false);
    house->SetIceCreamMissed(false);
  }
  if (_filledLocations.empty()) {
    Truck->SetTruckPosition(-1);
    return;
  }
  const bool reverse = Truck->IsTruckReverse();
  const int count = static_cast<int>(Locations.Count());
  // The truck drives on in fill order: whatever it has passed before a house is filled is missed for good,
  // empty houses included.
  for (LocationModel* filled : _filledLocations) {
    const int at = filled->Index();
    if (reverse) {
      for (int j = count - 1; j > at; --j)
        if (LocationModel* house = GetLocation(j); house && !house->IceCreamCollected())
          house->SetIceCreamMissed(true);
    } else {
      for (int j = 0; j < at && j < count; ++j)
        if (LocationModel* house = GetLocation(j); house && !house->IceCreamCollected())
          house->SetIceCreamMissed(true);
    }
    if (!filled->IceCreamMissed()) filled->SetIceCreamCollected(true);
  }
  std::int32_t position = _filledLocations.front()->Index();
  for (const LocationModel* filled : _filledLocations)
    position = reverse ? std::min(position, filled->Index()) : std::max(position, filled->Index());
  Truck->SetTruckPosition(position);
}

// The key rests on the name alone, so streets need distinct names to keep separate records.
std::optional<std::string> LocationRowModel::PersistentId() const {
  return "LocationRowData-" + Name();
}

std::shared_ptr<IData> LocationRowModel::SaveTo() const {
  auto data = std::make_shared<LocationRowData>();
  data->Id = *PersistentId();
  data->FillOrder.reserve(_filledLocations.size());
  for (const LocationModel* house : _filledLocations) data->FillOrder.push_back(house->Index());
  return data;
}

// A position named twice would leave a house in the list after it is emptied (removal takes one entry), and
// the truck would count it as filled for the rest of the game; no save of ours holds one.
void LocationRowModel::CheckRecordOf(const LocationRowData& data) const {
  for (std::size_t i = 0; i < data.FillOrder.size(); ++i) {
    const std::int32_t index = data.FillOrder[i];
    if (!FindByIndex(Locations, index))
      throw std::out_of_range(fmt::format("record '{}' fills position {}, which street '{}' does not have",
                                          data.Id, index, Name()));
    // Searches only the entries before this one: in 2, 5, 2 the third entry finds the first and
    // throws.
    if (std::find(data.FillOrder.begin(), data.FillOrder.begin() + static_cast<std::ptrdiff_t>(i), index) !=
        data.FillOrder.begin() + static_cast<std::ptrdiff_t>(i))
      throw std::invalid_argument(fmt::format("record '{}' fills position {} twice", data.Id, index));
  }
}

// The new order is built aside first, so a position that fails to resolve throws with the current
// list untouched.
void LocationRowModel::LoadFromRecord(const LocationRowData& data) {
  std::vector<LocationModel*> order;
  order.reserve(data.FillOrder.size());
  for (const std::int32_t index : data.FillOrder) {
    LocationModel* house = FindByIndex(Locations, index);
    if (!house)
      throw std::out_of_range(fmt::format("record '{}' fills position {}, which street '{}' does not have",
                                          data.Id, index, Name()));
    order.push_back(house);
  }
  SetFilledLocations(std::move(order));
}

void LocationRowModel::OnResetData() {
  SetFilledLocations({});
}

}  // namespace brelvin
