/*
 * Holds one box's state as a single value that is replaced whole. Ticking, loading and resetting
 * all end in SetCheckableValue, so listeners hear of each, while Configure writes the fields
 * directly and stays silent.
 */
#include "core/models/CheckableModel.h"

namespace brelvin {

void CheckableModel::Configure(int value, bool isLocked, bool resetValue, bool mustPersist) {
  // The reset tick is passed twice: as the box's starting tick and as the tick that OnResetData
  // later restores.
  Configure(brelvin::CheckableValue{value, resetValue, false, isLocked}, resetValue, mustPersist);
}

void CheckableModel::Configure(const brelvin::CheckableValue& initial, bool resetValue, bool mustPersist) {
  _checkableValue = initial;
  ResetValue = resetValue;
  _mustPersist = mustPersist;
}

void CheckableModel::SetCheckableValue(const brelvin::CheckableValue& value) {
  _checkableValue = value;
  RaisePropertyChanged("CheckableValue");
}

std::optional<std::string> CheckableModel::PersistentId() const {
  if (!_mustPersist) return std::nullopt;
  return "CheckableModel-" + Name();
}

std::shared_ptr<IData> CheckableModel::SaveTo() const {
  auto data = std::make_shared<CheckableData>();
  data->Id = PersistentId().value_or("");
  data->CheckableValue = _checkableValue;
  return data;
}

void CheckableModel::LoadFromRecord(const CheckableData& data) {
  SetCheckableValue(data.CheckableValue);
}

void CheckableModel::OnResetData() {
  // Only the tick goes back; the printed value, lock and temporary flag stay.
  SetCheckableValue(_checkableValue.WithIsChecked(ResetValue));
}

}  // namespace brelvin
