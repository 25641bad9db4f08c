#pragma once

#include "core/interaction/ISelectorModel.h"
#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/sheet/TruckData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brelvin {

// A street's ice-cream truck: its direction and where it stands. The street moves it (its order pass); the
// selector index is the direction, 0 forward (from the left end), 1 reverse.
class TruckModel : public ModelBase, public ISelectorModel, public IPersistentOf<TruckData> {
 public:
  // The house position where the truck stands, -1 while no house of the street is filled.
  std::int32_t TruckPosition() const { return _trucPosition; }
  void SetTruckPosition(std::int32_t value) { SetProperty(_trucPosition, value, "TruckPosition"); }
  bool IsTruckReverse() const { return _isTruckReverse; }
  // Raises "IsTruckReverse" on a change (the street re-runs its pass on that name) and "SelectedIndex"
  // always.
  void SetIsTruckReverse(bool value);
  // Layout data: whether the player may choose this street's direction.
  bool CanSwitchDirection() const { return _canSwitchDirection; }
  void SetCanSwitchDirection(bool value) { SetProperty(_canSwitchDirection, value, "CanSwitchDirection"); }

  std::int32_t SelectedIndex() const override { return _isTruckReverse ? 1 : 0; }
  // Only 1 means reverse.
  void SetSelectedIndex(std::int32_t value) override { SetIsTruckReverse(value == 1); }

  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<TruckData>::LoadFrom;
  void LoadFromRecord(const TruckData& data) override { SetIsTruckReverse(data.IsTruckReverse); }

 private:
  std::int32_t _trucPosition = -1;
  bool _isTruckReverse = false;
  bool _canSwitchDirection = false;
};

}  // namespace brelvin
