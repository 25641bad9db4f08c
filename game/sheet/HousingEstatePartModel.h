#pragma once

#include "core/interaction/ISelectorModel.h"
#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/sheet/HousingEstatePartData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brelvin {

class LocationModel;

// A house's share of its estate segment (the houses between two boundary fences). Every part of a segment
// carries the same claim mark: marking one marks them all. Its selector index is the mark.
class HousingEstatePartModel : public ModelBase,
                               public ISelectorModel,
                               public IPersistentOf<HousingEstatePartData> {
 public:
  // Layout only: its house.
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
  // Marks this part and spreads the mark over its segment.
  void SetIsSet(bool value) {
    Set(value);
    SetAdjacentParts();
  }
  bool IsTemporary() const { return _isTemporary; }
  void SetIsTemporary(bool value) { SetProperty(_isTemporary, value, "IsTemporary"); }
  // Set by the street's house-change pass: the house belongs to a complete estate and can be marked.
  bool CanSelect() const { return _canSelect; }
  void SetCanSelect(bool value) { SetProperty(_canSelect, value, "CanSelect"); }

  std::int32_t SelectedIndex() const override { return _isSet ? 1 : 0; }
  void SetSelectedIndex(std::int32_t value) override {
    Set(value > 0);
    SetAdjacentParts();
  }

  // This part alone: the mark, the two fences beside the house re-judged, "SelectedIndex" raised always.
  void Set(bool value);
  // Gives this part's mark to every part of its segment.
  void SetAdjacentParts();

  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<HousingEstatePartData>::LoadFrom;
  void LoadFromRecord(const HousingEstatePartData& data) override;

 protected:
  void OnResetData() override;

 private:
  std::int32_t _row = 0;
  std::int32_t _index = 0;
  bool _isSet = false;
  bool _isTemporary = false;
  bool _canSelect = false;
};

}  // namespace brelvin
