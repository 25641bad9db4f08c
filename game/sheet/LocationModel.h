#pragma once

#include "core/interaction/ISelectorModel.h"
#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/sheet/LocationData.h"
#include "game/sheet/MapType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brelvin {

class FenceModel;
class HousingEstatePartModel;
class LocationRowModel;

// One house slot of a street: the number written into it (-1 when empty), the marks the effects and the map
// variants add, and the flags the turn flow steers selection with. Its object also carries the fence on its
// right and its estate-part marker. Its selector index is the trick-or-treat choice: 0 trick, 1 treat.
//
// RowNumber, Index and the printed marks (HasPool, TotalEggCount, HasBunker, IceCreamScoopCount,
// HasTrickOrTreat) are layout data: the sheet factory sets them before anything listens, and no rule
// changes them afterwards.
class LocationModel : public ModelBase, public ISelectorModel, public IPersistentOf<LocationData> {
 public:
  // The turn flow's confirmation of this house's number. Not announced, not saved, kept by Reset.
  bool IsValidated = false;
  // The highest number a house can take: the top of a temp-agency card's range (15 + 2), also the top of
  // the number rail.
  static constexpr std::int32_t HighestStreetNumber = 17;

  std::int32_t RowNumber() const { return _rowNumber; }
  void SetRowNumber(std::int32_t value) { SetProperty(_rowNumber, value, "RowNumber"); }
  std::int32_t Index() const { return _index; }
  void SetIndex(std::int32_t value) { SetProperty(_index, value, "Index"); }
  bool IsTemporary() const { return _isTemporary; }
  void SetIsTemporary(bool value) { SetProperty(_isTemporary, value, "IsTemporary"); }
  bool IsAllowed() const { return _isAllowed; }
  void SetIsAllowed(bool value) { SetProperty(_isAllowed, value, "IsAllowed"); }
  bool CanSelect() const { return _canSelect; }
  void SetCanSelect(bool value) { SetProperty(_canSelect, value, "CanSelect"); }

  std::int32_t StreetNumber() const { return _streetNumber; }
  // Also re-judges the neighbouring fences, keeps the street's fill list and announces the garlands.
  void SetStreetNumber(std::int32_t value);
  bool HasStreetNumber() const { return _streetNumber >= 0; }

  bool HasPool() const { return _hasPool; }
  void SetHasPool(bool value) { SetProperty(_hasPool, value, "HasPool"); }
  bool IsPoolValid() const { return _isPoolValid; }
  void SetIsPoolValid(bool value) { SetProperty(_isPoolValid, value, "IsPoolValid"); }
  bool IsBis() const { return _isBis; }
  void SetIsBis(bool value) { SetProperty(_isBis, value, "IsBis"); }
  bool BisPenaltyFree() const { return _bisPenaltyFree; }
  void SetBisPenaltyFree(bool value) { SetProperty(_bisPenaltyFree, value, "BisPenaltyFree"); }
  bool IsRoundabout() const { return _isRoundabout; }
  // Recounts the sheet's roundabouts and closes the fences on both sides, also when the value is unchanged.
  void SetIsRoundabout(bool value);
  bool UsedInHousingEstate() const { return _usedInHousingEstate; }
  void SetUsedInHousingEstate(bool value) { SetProperty(_usedInHousingEstate, value, "UsedInHousingEstate"); }

  std::int32_t TotalEggCount() const { return _totalEggCount; }
  void SetTotalEggCount(std::int32_t value) { SetProperty(_totalEggCount, value, "TotalEggCount"); }
  bool HasBunker() const { return _hasBunker; }
  void SetHasBunker(bool value) { SetProperty(_hasBunker, value, "HasBunker"); }
  bool HasBarricade() const { return _hasBarricade; }
  void SetHasBarricade(bool value) { SetProperty(_hasBarricade, value, "HasBarricade"); }
  bool IsInfested() const { return _isInfested; }
  // Closes the fences towards healthy neighbours and empties the house, also when the value is unchanged.
  void SetIsInfested(bool value);
  std::int32_t IceCreamScoopCount() const { return _iceCreamScoopCount; }
  void SetIceCreamScoopCount(std::int32_t value) {
    SetProperty(_iceCreamScoopCount, value, "IceCreamScoopCount");
  }
  bool HasIceCream() const { return _iceCreamScoopCount > 0; }
  bool IceCreamCollected() const { return _iceCreamCollected; }
  void SetIceCreamCollected(bool value) { SetProperty(_iceCreamCollected, value, "IceCreamCollected"); }
  bool IceCreamMissed() const { return _iceCreamMissed; }
  void SetIceCreamMissed(bool value) { SetProperty(_iceCreamMissed, value, "IceCreamMissed"); }
  bool HasTrickOrTreat() const { return _hasTrickOrTreat; }
  void SetHasTrickOrTreat(bool value) { SetProperty(_hasTrickOrTreat, value, "HasTrickOrTreat"); }
  bool IsTrick() const { return _isTrick; }
  // Raises "SelectedIndex" after its own name, even when the value is unchanged.
  void SetIsTrick(bool value);
  bool IsTreat() const { return !_isTrick; }

  // 0 when trick, 1 when treat; writing 0 makes it a trick, anything else a treat.
  std::int32_t SelectedIndex() const override { return _isTrick ? 0 : 1; }
  void SetSelectedIndex(std::int32_t value) override { SetIsTrick(value == 0); }

  // The eggs this house keeps: all of them for 0, 8 and 10, at most one for 6, 9 and 16, none otherwise.
  std::int32_t CollectedEggCount() const;
  // The next house holds the same number or the one after it.
  bool HasGarland() const;
  // Position in the street's fill list, -1 when the house is not in it.
  std::int32_t FillOrder() const;
  // A roundabout may be drawn (or erased) here: this house holds one, or the sheet holds fewer than two.
  bool CanSelectRoundabout() const;

  FenceModel* Fence() const { return _fence; }
  HousingEstatePartModel* HousingEstatePart() const { return _housingEstatePart; }
  LocationRowModel* Parent() const { return _parent; }
  void SetParent(LocationRowModel* parent) { _parent = parent; }
  LocationModel* NextLocation() const;
  LocationModel* PreviousLocation() const;
  // The fence on this house's left: the previous house's own fence.
  FenceModel* PreviousFence() const;
  bool IsMapType(MapType type) const;

  // Empties the house for a new game. Leaves the printed marks, IsAllowed, CanSelect, IsInfested, the
  // ice-cream marks and IsValidated as they are.
  void Reset();

  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<LocationData>::LoadFrom;
  void LoadFromRecord(const LocationData& data) override;
  // A record for another slot (its street or position differ from this house's) cannot be loaded: it would
  // move the house out of its place in the street. Nor can a number no card writes (below -1, above
  // HighestStreetNumber): every rule reads -1 as the only empty mark.
  void CheckRecordOf(const LocationData& data) const override;

 protected:
  void OnValidate() override;
  // Reset, then the house is allowed again and its number no longer counts as validated.
  void OnResetData() override;

 private:
  std::int32_t _rowNumber = 0;
  std::int32_t _index = 0;
  bool _isTemporary = false;
  bool _isAllowed = false;
  std::int32_t _streetNumber = -1;
  bool _hasPool = false;
  bool _isPoolValid = false;
  bool _isBis = false;
  bool _usedInHousingEstate = false;
  std::int32_t _totalEggCount = 0;
  bool _hasBunker = false;
  bool _hasBarricade = false;
  bool _isInfested = false;
  std::int32_t _iceCreamScoopCount = 0;
  bool _iceCreamCollected = false;
  bool _iceCreamMissed = false;
  bool _hasTrickOrTreat = false;
  bool _isTrick = false;
  bool _bisPenaltyFree = false;
  FenceModel* _fence = nullptr;
  HousingEstatePartModel* _housingEstatePart = nullptr;
  engine::rx::Subscription _fencePropertyChanged;
  bool _canSelect = false;
  bool _isRoundabout = false;
  LocationRowModel* _parent = nullptr;
};

}  // namespace brelvin
