/*
 * Keeps one street's park slots, changes them for the landscaper step and turns them into a save
 * record and back. Slots are edited as copies and take effect only when written back with Set. The
 * array's change notice reaches the model's listeners through the subscription that OnValidate
 * sets up. A provisional park ends in one of two ways: ValidateTemp keeps its tick, ResetTemp
 * takes it away.
 */
#include "game/scoring/LandscaperModel.h"

#include "core/models/CheckableModelArrayOps.h"
#include "engine/rx/Rx.h"
#include "game/scoring/BoxLadder.h"

#include <stdexcept>
#include <string>

namespace brelvin {

void LandscaperModel::Configure(const std::vector<CheckableValue>& slots) {
  _values.CopyFrom(slots);
}

std::int32_t LandscaperModel::StreetValue() const {
  return BoxLadder::Value(_values);
}

void LandscaperModel::Add() {
  CheckFirstUnchecked(_values);
}

void LandscaperModel::Remove() {
  UncheckLastChecked(_values);
}

void LandscaperModel::SelectFirstUnchecked() {
  for (std::size_t i = 0; i < _values.Count(); ++i) {
    CheckableValue slot = _values[i];
    // A provisional slot matches too, so a repeated call stops there instead of ticking another:
    // ticked, provisional, free stays as it is. When no slot matches, nothing changes.
    if ((!slot.IsChecked && !slot.IsLocked) || slot.IsTemporary) {
      slot.IsChecked = true;
      slot.IsTemporary = true;
      _values.Set(i, slot);
      return;
    }
  }
}

void LandscaperModel::ValidateTemp() {
  for (std::size_t i = 0; i < _values.Count(); ++i) {
    CheckableValue slot = _values[i];
    if (slot.IsChecked && slot.IsTemporary) slot.IsTemporary = false;
    _values.Set(i, slot);
  }
}

void LandscaperModel::ResetTemp() {
  for (std::size_t i = 0; i < _values.Count(); ++i) {
    CheckableValue slot = _values[i];
    if (slot.IsTemporary) {
      slot.IsChecked = false;
      slot.IsTemporary = false;
    }
    _values.Set(i, slot);
  }
}

void LandscaperModel::OnValidate() {
  Subscribe();
  ModelBase::OnValidate();
}

void LandscaperModel::Subscribe() {
  _collectionChanged = _values.CollectionChangedObservable().Subscribe(
      [this](const engine::rx::Unit&) { RaisePropertyChanged("OnCollectionChanged"); });
}

void LandscaperModel::OnResetData() {
  for (std::size_t i = 0; i < _values.Count(); ++i) _values.Set(i, _values[i].WithIsChecked(false));
}

std::optional<std::string> LandscaperModel::PersistentId() const {
  return "LandscaperModel-" + Name();
}

std::shared_ptr<IData> LandscaperModel::SaveTo() const {
  auto data = std::make_shared<LandscaperData>();
  data->Id = *PersistentId();
  data->CheckableValues = _values.ToVector();
  return data;
}

void LandscaperModel::CheckRecordOf(const LandscaperData& data) const {
  if (data.CheckableValues.size() != _values.Count())
    throw std::invalid_argument("record '" + data.Id + "' holds " +
                                std::to_string(data.CheckableValues.size()) + " park slots, street '" +
                                Name() + "' has " + std::to_string(_values.Count()));
}

void LandscaperModel::LoadFromRecord(const LandscaperData& data) {
  std::vector<CheckableValue> slots = data.CheckableValues;
  for (auto& slot : slots)
    if (slot.IsTemporary) {
      slot.IsChecked = false;
      slot.IsTemporary = false;
    }
  // The slots are replaced as a whole: one "LoadFrom", not one change per slot.
  const bool wired = _collectionChanged.IsActive();
  _collectionChanged.Dispose();
  _values.CopyFrom(slots);
  if (wired) Subscribe();
  // Raised last, when the slots are complete and the subscription is back, so a listener reads the
  // loaded state and any slot it changes in reply is announced.
  RaisePropertyChanged("LoadFrom");
}

}  // namespace brelvin
