#pragma once

#include "core/interaction/ISelectorModel.h"
#include "core/models/IActivable.h"
#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/scoring/TrickBonusData.h"
#include "game/scoring/TricksBonusDescription.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brelvin {

// One Halloween trick bonus: two options, of which the player chooses one or strikes the bonus.
// SelectedIndex 0 nothing chosen, 1 struck out, 2 first option, 3 second option. Only active bonuses count.
class TricksBonusModel : public ModelBase,
                         public ISelectorModel,
                         public IActivable,
                         public IPersistentOf<TrickBonusData> {
 public:
  // Layout data: the pictures the selector offers for the four values, and the two options.
  std::array<std::string, 4> OptionSprites;
  TricksBonusDescription FirstBonus;
  TricksBonusDescription SecondBonus;

  std::int32_t SelectedIndex() const override { return _selectedIndex; }
  // Stores the value ("SelectedIndex" on a change), then raises "IsStroked", "FirstBonusSelected" and
  // "SecondBonusSelected" every time.
  void SetSelectedIndex(std::int32_t index) override;
  bool IsStroked() const { return _selectedIndex == 1; }
  bool FirstBonusSelected() const { return _selectedIndex == 2; }
  bool SecondBonusSelected() const { return _selectedIndex == 3; }
  // The option chosen, if any.
  const TricksBonusDescription* ChosenBonus() const;

  bool IsActive() const { return _isActive; }
  // A plain field: raises nothing.
  void SetIsActive(bool isActive) override { _isActive = isActive; }

  // "TricksBonusModel-" and the object's name.
  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<TrickBonusData>::LoadFrom;
  void LoadFrom(const TrickBonusData& data) { LoadFromRecord(data); }
  void LoadFromRecord(const TrickBonusData& data) override { SetSelectedIndex(data.SelectedIndex); }

 protected:
  void OnResetData() override { SetSelectedIndex(0); }

 private:
  std::int32_t _selectedIndex = 0;
  bool _isActive = true;
};

}  // namespace brelvin
