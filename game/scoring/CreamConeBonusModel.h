/*
 * Holds one street's bonus as an optional bool and offers it to a selector as an index and to the
 * save system as a record. Selecting, loading and resetting all end in SetIsChecked, so these
 * changes go through SetProperty under the name "IsChecked".
 */
#pragma once

#include "core/interaction/ISelectorModel.h"
#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/scoring/CreamConeBonusData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brelvin {

// One street's cream-cone bonus: undecided, won or lost. Selector index 0 undecided, 1 lost, 2 won.
class CreamConeBonusModel : public ModelBase,
                            public ISelectorModel,
                            public IPersistentOf<CreamConeBonusData> {
 public:
  std::optional<bool> IsChecked() const { return _isChecked; }
  void SetIsChecked(std::optional<bool> value) { SetProperty(_isChecked, value, "IsChecked"); }

  std::int32_t SelectedIndex() const override;
  void SetSelectedIndex(std::int32_t index) override;

  // "CreamConeBonusModel-" and the object's name.
  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<CreamConeBonusData>::LoadFrom;
  void LoadFrom(const CreamConeBonusData& data) { LoadFromRecord(data); }
  void LoadFromRecord(const CreamConeBonusData& data) override { SetIsChecked(data.IsChecked); }

 protected:
  // Back to undecided, not to lost: false would draw the stroke.
  void OnResetData() override { SetIsChecked(std::nullopt); }

 private:
  // Empty means undecided, which is also the state of a new model.
  std::optional<bool> _isChecked;
};

}  // namespace brelvin
