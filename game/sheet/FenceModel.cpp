/*
 * Keeps the marks that close a fence and carries their effect over to the estate part of the house
 * on its left. The plain setters update that part only when their mark changed, while the "Mark"
 * variants leave the update to the caller. ComputeIsAllowed stores a result drawn from the marks,
 * street numbers and estate parts at that moment, so it has to run again once these change.
 */
#include "game/sheet/FenceModel.h"

#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationModel.h"

#include <fmt/core.h>

namespace brelvin {

bool FenceModel::SetIsSetMark(bool value) {
  const bool changed = SetProperty(_isSet, value, "IsSet");
  RaisePropertyChanged("SelectedIndex");
  return changed;
}

bool FenceModel::SetIsRoundaboutMark(bool value) {
  return SetProperty(_isRoundabout, value, "IsRoundabout");
}

bool FenceModel::SetIsInfestedMark(bool value) {
  return SetProperty(_isInfested, value, "IsInfested");
}

void FenceModel::SetIsSet(bool value) {
  if (SetIsSetMark(value)) UpdateHousingEstatePart();
}

void FenceModel::SetIsRoundabout(bool value) {
  if (SetIsRoundaboutMark(value)) UpdateHousingEstatePart();
}

void FenceModel::SetIsInfested(bool value) {
  if (SetIsInfestedMark(value)) UpdateHousingEstatePart();
}

void FenceModel::SetSelectedIndex(std::int32_t value) {
  if (SetIsSetMark(value > 0)) UpdateHousingEstatePart();
}

void FenceModel::UpdateHousingEstatePart() {
  // Another mark may still hold the fence closed: erasing a drawn fence on a roundabout side
  // merges nothing, so the claim stays.
  if (IsSetOrRoundaboutOrInfested()) return;
  HousingEstatePartModel* part = Location->HousingEstatePart();
  if (!part) return;
  part->Set(false);
  part->SetAdjacentParts();
}

void FenceModel::ComputeIsAllowed() {
  if (IsSetOrRoundaboutOrInfested()) {
    SetIsAllowed(true);
    return;
  }
  const LocationModel* next = Location->NextLocation();
  // The lower bound keeps two neighbours that share a negative number from passing for a number
  // and its bis.
  if (next && Location->StreetNumber() >= 0 && Location->StreetNumber() == next->StreetNumber()) {
    SetIsAllowed(false);
    return;
  }
  const HousingEstatePartModel* left = Location->HousingEstatePart();
  const HousingEstatePartModel* right = next ? next->HousingEstatePart() : nullptr;
  // Both sides must be claimed to forbid the fence; at the end of a street there is no right side,
  // so it stays allowed.
  const bool isPartOfEstate = left && left->IsSet() && right && right->IsSet();
  SetIsAllowed(!isPartOfEstate);
}

bool FenceModel::IsMapType(MapType type) const {
  return Location->IsMapType(type);
}

void FenceModel::OnResetData() {
  // Each update returns early while a later mark is still set, so the part is cleared for certain
  // only by the last one, when all three are off.
  SetIsSetMark(false);
  UpdateHousingEstatePart();
  SetIsRoundaboutMark(false);
  UpdateHousingEstatePart();
  SetIsTemporary(false);
  SetIsAllowed(true);
  SetIsInfestedMark(false);
  UpdateHousingEstatePart();
}

std::optional<std::string> FenceModel::PersistentId() const {
  return fmt::format("{0}[{1}-{2}]", "FenceModel", _row, _index);
}

std::shared_ptr<IData> FenceModel::SaveTo() const {
  auto data = std::make_shared<FenceData>();
  data->Id = *PersistentId();
  data->IsSet = _isSet;
  data->IsTemporary = _isTemporary;
  data->IsAllowed = _isAllowed;
  data->IsRoundabout = _isRoundabout;
  data->IsInfested = _isInfested;
  return data;
}

// The marks alone: the estate parts load their own state after this.
void FenceModel::LoadFromRecord(const FenceData& data) {
  SetIsSetMark(data.IsSet);
  SetIsRoundaboutMark(data.IsRoundabout);
  SetIsInfestedMark(data.IsInfested);
  SetIsAllowed(data.IsAllowed);
  SetIsTemporary(data.IsTemporary);
}

}  // namespace brelvin
