#pragma once

#include "core/interaction/ISelectorModel.h"
#include "core/models/CheckableValue.h"
#include "core/models/ModelBase.h"
#include "core/persistence/CheckableData.h"
#include "core/persistence/IPersistent.h"

#include <memory>
#include <optional>
#include <string>

namespace brelvin {

// One printed box of a score track as a model. Its selector index is the tick: 0 unticked, 1 ticked.
class CheckableModel : public ModelBase, public ISelectorModel, public IPersistentOf<CheckableData> {
 public:
  // The tick a new game gives the box. Layout data.
  bool ResetValue = false;

  // Layout only: the printed value, the lock, the reset tick and whether the box is saved. The box starts in
  // its reset state. Raises nothing: the sheet is laid out before anything listens.
  void Configure(int value, bool isLocked, bool resetValue, bool mustPersist);
  // Layout only: the whole initial state, for boxes that start in another state than their reset tick.
  void Configure(const brelvin::CheckableValue& initial, bool resetValue, bool mustPersist);
  bool MustPersist() const { return _mustPersist; }

  const brelvin::CheckableValue& CheckableValue() const { return _checkableValue; }
  // Assigns and raises "CheckableValue" every time, also when nothing changed.
  void SetCheckableValue(const brelvin::CheckableValue& value);

  bool IsChecked() const { return _checkableValue.IsChecked; }
  std::int32_t SelectedIndex() const override { return _checkableValue.IsChecked ? 1 : 0; }
  void SetSelectedIndex(std::int32_t index) override {
    SetCheckableValue(_checkableValue.WithIsChecked(index != 0));
  }
  void Check() { SetCheckableValue(_checkableValue.WithIsChecked(true)); }
  void Uncheck() { SetCheckableValue(_checkableValue.WithIsChecked(false)); }

  // "CheckableModel-" and the box object's name when the box is saved; absent otherwise.
  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<CheckableData>::LoadFrom;
  void LoadFrom(const CheckableData& data) { LoadFromRecord(data); }
  void LoadFromRecord(const CheckableData& data) override;

 protected:
  void OnResetData() override;

 private:
  bool _mustPersist = false;
  brelvin::CheckableValue _checkableValue;
};

}  // namespace brelvin
