#pragma once

#include "core/interaction/ISelectorModel.h"
#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/sheet/FenceData.h"
#include "game/sheet/MapType.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brelvin {

class LocationModel;

// The fence slot on a house's right-hand side (the last house of a street has one too). A fence that is
// drawn, closed by a roundabout or closed by infestation is a boundary: it cuts the street into estates.
// Its selector index is the drawn state.
class FenceModel : public ModelBase, public ISelectorModel, public IPersistentOf<FenceData> {
 public:
  // Layout only: the house on the fence's left.
  engine::Ref<LocationModel> Location;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Location", Location}}; }
  // Layout only: the street and the house position, which make the persistent id.
  void Configure(std::int32_t row, std::int32_t index) {
    _row = row;
    _index = index;
  }
  std::int32_t Row() const { return _row; }
  std::int32_t Index() const { return _index; }

  bool IsSet() const { return _isSet; }
  // Raises "IsSet" on a change and "SelectedIndex" every time, then updates the estate part on a change.
  void SetIsSet(bool value);
  bool IsTemporary() const { return _isTemporary; }
  void SetIsTemporary(bool value) { SetProperty(_isTemporary, value, "IsTemporary"); }
  bool IsAllowed() const { return _isAllowed; }
  void SetIsAllowed(bool value) { SetProperty(_isAllowed, value, "IsAllowed"); }
  bool CanSelect() const { return _canSelect; }
  void SetCanSelect(bool value) { SetProperty(_canSelect, value, "CanSelect"); }
  bool IsRoundabout() const { return _isRoundabout; }
  void SetIsRoundabout(bool value);
  bool IsInfested() const { return _isInfested; }
  void SetIsInfested(bool value);

  std::int32_t SelectedIndex() const override { return _isSet ? 1 : 0; }
  void SetSelectedIndex(std::int32_t value) override;

  // The "set the mark" halves alone, for a house that closes its neighbouring fences and then calls
  // UpdateHousingEstatePart itself, and for a load, which restores the marks without touching the parts.
  // Each tells whether the mark changed.
  bool SetIsSetMark(bool value);
  bool SetIsRoundaboutMark(bool value);
  bool SetIsInfestedMark(bool value);

  bool IsSetOrRoundaboutOrInfested() const { return _isSet || _isRoundabout || _isInfested; }
  // An opened fence merges two segments, and the merged segment loses its claimed mark. The setters above
  // call it only when their mark really changed: writing "open" on a fence that is already open merges
  // nothing and must not take the claim from the segment around it.
  void UpdateHousingEstatePart();
  // A boundary may always be removed; an open fence may not separate a number from its bis copy, nor cut a
  // claimed estate.
  void ComputeIsAllowed();
  bool IsMapType(MapType type) const;

  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<FenceData>::LoadFrom;
  void LoadFromRecord(const FenceData& data) override;

 protected:
  void OnResetData() override;

 private:
  std::int32_t _row = 0;
  std::int32_t _index = 0;
  bool _isSet = false;
  bool _isTemporary = false;
  bool _isAllowed = false;
  bool _isRoundabout = false;
  bool _isInfested = false;
  bool _canSelect = false;
};

}  // namespace brelvin
