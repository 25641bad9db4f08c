/*
 * Holds the state of one house and passes its changes on to what depends on them: the fences on
 * both sides, the street's list of filled houses, the sheet's roundabout count and the estate
 * parts. Neighbours are found through the street by index, and the left fence belongs to the
 * previous house. OnValidate binds the fence and the estate part, so it has to run before the
 * setters can reach them. Reset and load use those setters for most fields, so that dependants
 * follow.
 */
#include "game/sheet/LocationModel.h"

#include "engine/scene/Object.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"

#include <fmt/core.h>

#include <algorithm>
#include <stdexcept>

namespace brelvin {

void LocationModel::SetStreetNumber(std::int32_t value) {
  const std::int32_t old = _streetNumber;
  SetProperty(_streetNumber, value, "StreetNumber");
  // The neighbouring fences are judged again even without a change: a caller may rely on it to refresh them.
  if (NextLocation() && _fence) _fence->ComputeIsAllowed();
  if (LocationModel* previous = PreviousLocation(); previous && previous->Fence())
    previous->Fence()->ComputeIsAllowed();
  // An unchanged number leaves the fill list alone, but a change from 5 to 7 calls
  // AddToFilledLocations again for a house that was already filled.
  if (value != old && _parent) {
    if (value >= 0)
      _parent->AddToFilledLocations(this);
    else
      _parent->TryRemoveFromFilledLocations(this);
  }
  // HasGarland is computed from this house and the next, so a new number here can change the
  // previous house's answer as well as this one's.
  if (LocationModel* previous = PreviousLocation()) previous->RaisePropertyChanged("HasGarland");
  RaisePropertyChanged("HasGarland");
}

void LocationModel::SetIsRoundabout(bool value) {
  SetProperty(_isRoundabout, value, "IsRoundabout");
  // The recount comes after the flag is written, so that it sees the new value.
  if (_parent) _parent->Parent->ComputeRoundaboutCount();
  // A side that touches another roundabout keeps the fence as that roundabout left it. A fence whose mark
  // does not change merges nothing, so the estate claim around it stays (a load, and every zombie advance,
  // write unchanged marks on every house they touch).
  if (LocationModel* next = NextLocation(); next && !next->IsRoundabout() && _fence) {
    if (_fence->SetIsRoundaboutMark(value)) _fence->UpdateHousingEstatePart();
  }
  if (LocationModel* previous = PreviousLocation();
      previous && !previous->IsRoundabout() && previous->Fence()) {
    if (previous->Fence()->SetIsRoundaboutMark(value)) previous->Fence()->UpdateHousingEstatePart();
  }
}

void LocationModel::SetIsInfested(bool value) {
  SetProperty(_isInfested, value, "IsInfested");
  // A fence shared with another infested house is left alone: with houses 4 and 5 infested,
  // clearing 4 does not touch the mark that 5 still needs between them.
  if (LocationModel* next = NextLocation(); next && !next->IsInfested() && _fence) {
    if (_fence->SetIsInfestedMark(value)) _fence->UpdateHousingEstatePart();
  }
  if (LocationModel* previous = PreviousLocation();
      previous && !previous->IsInfested() && previous->Fence()) {
    if (previous->Fence()->SetIsInfestedMark(value)) previous->Fence()->UpdateHousingEstatePart();
  }
  // Going through the setter also takes the house off the fill list. Clearing the infestation
  // later does not bring the number back.
  if (_isInfested) SetStreetNumber(-1);
}

void LocationModel::SetIsTrick(bool value) {
  SetProperty(_isTrick, value, "IsTrick");
  // The selector index is derived from the trick flag, so its listeners have to be told
  // separately.
  RaisePropertyChanged("SelectedIndex");
}

// With three eggs printed, number 8 keeps 3, number 9 keeps 1 and number 7 keeps 0. An empty house
// (-1) falls to the default.
std::int32_t LocationModel::CollectedEggCount() const {
  switch (_streetNumber) {
    case 0:
    case 8:
    case 10:
      return _totalEggCount;
    case 6:
    case 9:
    case 16:
      return std::min<std::int32_t>(_totalEggCount, 1);
    default:
      return 0;
  }
}

bool LocationModel::HasGarland() const {
  const LocationModel* next = NextLocation();
  // Both houses must be filled before comparing: two empty ones would count as equal, and an empty
  // house before a 0 would pass as -1 + 1.
  if (!next || !HasStreetNumber() || !next->HasStreetNumber()) return false;
  // The order matters: 5 followed by 5 or 6 is a garland, 5 followed by 4 is not.
  return next->StreetNumber() == _streetNumber || next->StreetNumber() == _streetNumber + 1;
}

std::int32_t LocationModel::FillOrder() const {
  if (!_parent) return -1;
  const auto& filled = _parent->FilledLocations();
  const auto it = std::find(filled.begin(), filled.end(), this);
  return it == filled.end() ? -1 : static_cast<std::int32_t>(it - filled.begin());
}

bool LocationModel::CanSelectRoundabout() const {
  if (_isRoundabout) return true;
  const LocationsModel* sheet = _parent ? _parent->Parent.Get() : nullptr;
  // Without a street or a sheet there is no count to hold against the house, so it may be
  // selected.
  return !sheet || sheet->RoundaboutCount() < 2;
}

LocationModel* LocationModel::NextLocation() const {
  // Walks along the street end on null, so GetLocation has to answer null for an index past either
  // end, including the -1 that PreviousLocation asks for at the first house.
  return _parent ? _parent->GetLocation(_index + 1) : nullptr;
}

LocationModel* LocationModel::PreviousLocation() const {
  return _parent ? _parent->GetLocation(_index - 1) : nullptr;
}

FenceModel* LocationModel::PreviousFence() const {
  const LocationModel* previous = PreviousLocation();
  return previous ? previous->Fence() : nullptr;
}

bool LocationModel::IsMapType(MapType type) const {
  if (!_parent) return false;
  const MapConfigurationModel* map = _parent->GameConfiguration->SelectedMap();
  // With no map selected the answer is false for every type, the standard one included.
  return map && map->Type() == type;
}

void LocationModel::OnValidate() {
  _fence = GetObject().GetComponent<FenceModel>();
  _housingEstatePart = GetObject().GetComponent<HousingEstatePartModel>();
  // The old subscription goes first, so validating again does not leave two listeners, or one on a
  // fence that is no longer bound.
  _fencePropertyChanged.Dispose();
  if (_fence)
    _fencePropertyChanged = _fence->PropertyObservable().Subscribe(
        [this](const std::string&) { RaisePropertyChanged("OnFencePropChanged"); });
  ModelBase::OnValidate();
}

void LocationModel::Reset() {
  // The setter is used, not the field, so that the fill list and the fences follow. It also
  // announces the garlands.
  SetStreetNumber(-1);
  // Fences and the sheet's roundabout count are reset by their own models.
  _isRoundabout = false;
  SetIsPoolValid(false);
  SetIsTemporary(false);
  SetIsBis(false);
  SetUsedInHousingEstate(false);
  SetHasBarricade(false);
  SetIsTrick(false);
  SetBisPenaltyFree(false);
  // The roundabout flag was written above without an announcement, so this one tells the listeners
  // to look again.
  RaisePropertyChanged("Reset");
}

void LocationModel::OnResetData() {
  Reset();
  // A new game starts with every house open: a number validated in the last game must not keep its house
  // closed in the next one.
  SetIsAllowed(true);
  IsValidated = false;
}

std::optional<std::string> LocationModel::PersistentId() const {
  // Street 1, position 4 gives "LocationData[1-4]".
  return fmt::format("{0}[{1}-{2}]", "LocationData", _rowNumber, _index);
}

std::shared_ptr<IData> LocationModel::SaveTo() const {
  auto data = std::make_shared<LocationData>();
  data->Id = *PersistentId();
  data->RowNumber = _rowNumber;
  data->Index = _index;
  data->IsTemporary = _isTemporary;
  data->IsAllowed = _isAllowed;
  data->StreetNumber = _streetNumber;
  data->HasPool = _hasPool;
  data->IsPoolValid = _isPoolValid;
  data->IsRoundabout = _isRoundabout;
  data->IsInfested = _isInfested;
  data->IsBis = _isBis;
  data->UsedInHousingEstate = _usedInHousingEstate;
  data->HasBarricade = _hasBarricade;
  data->IsTrick = _isTrick;
  data->BisPenaltyFree = _bisPenaltyFree;
  return data;
}

void LocationModel::CheckRecordOf(const LocationData& data) const {
  // Checked ahead of the number, so a record for the wrong house is reported as such even if its
  // number is bad too.
  if (data.RowNumber != _rowNumber || data.Index != _index)
    throw std::invalid_argument(fmt::format("record '{}' is for the house at street {}, position {}", data.Id,
                                            data.RowNumber, data.Index));
  if (data.StreetNumber < -1 || data.StreetNumber > HighestStreetNumber)
    throw std::out_of_range(fmt::format("record '{}' holds the house number {}, outside -1 to {}", data.Id,
                                        data.StreetNumber, HighestStreetNumber));
}

void LocationModel::LoadFromRecord(const LocationData& data) {
  SetHasPool(data.HasPool);
  // The neighbour lookups in the setters below go by this index, so the record must be for this
  // very slot, as CheckRecordOf demands.
  SetIndex(data.Index);
  SetIsAllowed(data.IsAllowed);
  SetIsBis(data.IsBis);
  SetIsPoolValid(data.IsPoolValid);
  SetIsTemporary(data.IsTemporary);
  SetIsRoundabout(data.IsRoundabout);
  SetRowNumber(data.RowNumber);
  SetStreetNumber(data.StreetNumber);
  SetUsedInHousingEstate(data.UsedInHousingEstate);
  // Comes after the number because infestation empties the house: a record with number 7 and the
  // infested mark loads as an empty house. In the other order the 7 would stay.
  SetIsInfested(data.IsInfested);
  SetHasBarricade(data.HasBarricade);
  SetIsTrick(data.IsTrick);
  SetBisPenaltyFree(data.BisPenaltyFree);
}

}  // namespace brelvin
