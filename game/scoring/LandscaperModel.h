#pragma once

#include "core/interaction/IAddOrRemoveModel.h"
#include "core/models/CheckableModelArray.h"
#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/scoring/LandscaperData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brelvin {

// One street's park slots. The slots are plain box states inside the array (not box models); every change
// is written back as a whole element, which makes the array announce it, and the model raises
// "OnCollectionChanged" for each.
class LandscaperModel : public ModelBase, public IAddOrRemoveModel, public IPersistentOf<LandscaperData> {
 public:
  CheckableValueArray& Values() { return _values; }
  const CheckableValueArray& Values() const { return _values; }
  // Layout only: the street's slots, left to right.
  void Configure(const std::vector<CheckableValue>& slots);

  // The street's value: the first unticked slot's value, 0 when every slot is ticked. A provisional park
  // counts as ticked.
  std::int32_t StreetValue() const;

  void Add() override;
  void Remove() override;

  // The landscaper's provisional park: the first slot that is neither ticked nor locked, or the provisional
  // one, becomes ticked and temporary; a street holds at most one.
  void SelectFirstUnchecked();
  void ValidateTemp();
  void ResetTemp();

  // "LandscaperModel-" and the object's name.
  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<LandscaperData>::LoadFrom;
  void LoadFrom(const LandscaperData& data) { LoadFromRecord(data); }
  // Replaces the slots by the record's (printed values included) and raises "LoadFrom". A provisional park
  // saved in the middle of a turn belongs to a turn that is gone: it comes back unticked.
  void LoadFromRecord(const LandscaperData& data) override;
  // A record with another number of slots than the street's is not this street's.
  void CheckRecordOf(const LandscaperData& data) const override;

 protected:
  void OnValidate() override;
  void OnResetData() override;

 private:
  void Subscribe();
  CheckableValueArray _values;
  engine::rx::Subscription _collectionChanged;
};

using LandscaperModelArray = SerializableArray<LandscaperModel*>;

}  // namespace brelvin
