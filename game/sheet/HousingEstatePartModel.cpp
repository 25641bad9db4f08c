/*
 * Keeps the claim mark equal across the houses between two boundary fences. Set changes one part
 * and re-judges the fences beside its house; SetAdjacentParts then copies that mark outwards, so
 * it has to run after the part's own Set. Reset and load go through the same pair.
 */
#include "game/sheet/HousingEstatePartModel.h"

#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationModel.h"

#include <fmt/core.h>

namespace brelvin {

void HousingEstatePartModel::Set(bool value) {
  SetProperty(_isSet, value, "IsSet");
  if (FenceModel* own = Location->Fence()) own->ComputeIsAllowed();
  if (FenceModel* left = Location->PreviousFence()) left->ComputeIsAllowed();
  RaisePropertyChanged("SelectedIndex");
}

void HousingEstatePartModel::SetAdjacentParts() {
  for (LocationModel* house = Location->NextLocation(); house; house = house->NextLocation()) {
    const FenceModel* left = house->PreviousFence();
    // The left fence is tested before the house is marked: with a boundary between houses 3 and 4,
    // a mark on house 1 reaches 2 and 3 only.
    if (left && left->IsSetOrRoundaboutOrInfested()) break;
    if (HousingEstatePartModel* part = house->HousingEstatePart()) part->Set(_isSet);
  }
  for (LocationModel* house = Location->PreviousLocation(); house; house = house->PreviousLocation()) {
    const FenceModel* towardsThis = house->Fence();
    if (towardsThis && towardsThis->IsSetOrRoundaboutOrInfested()) break;
    if (HousingEstatePartModel* part = house->HousingEstatePart()) part->Set(_isSet);
  }
}

void HousingEstatePartModel::OnResetData() {
  Set(false);
  SetAdjacentParts();
  SetIsTemporary(false);
}

std::optional<std::string> HousingEstatePartModel::PersistentId() const {
  return fmt::format("{0}[{1}-{2}]", "HousingEstateModel", _row, _index);
}

std::shared_ptr<IData> HousingEstatePartModel::SaveTo() const {
  auto data = std::make_shared<HousingEstatePartData>();
  data->Id = *PersistentId();
  data->IsSet = _isSet;
  data->IsTemporary = _isTemporary;
  return data;
}

void HousingEstatePartModel::LoadFromRecord(const HousingEstatePartData& data) {
  Set(data.IsSet);
  SetAdjacentParts();
  // Unlike the mark, the temporary flag is not spread: each part keeps its own.
  SetIsTemporary(data.IsTemporary);
}

}  // namespace brelvin
