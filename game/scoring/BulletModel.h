#pragma once

#include "core/interaction/ISelectorModel.h"
#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/scoring/BulletData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brelvin {

// One bullet of the zombie map: available once enough bullet boxes of the real-estate ladders are ticked
// (derived, not saved), used when the player strikes it (saved). Selector index 1 = used.
class BulletModel : public ModelBase, public ISelectorModel, public IPersistentOf<BulletData> {
 public:
  bool IsUsed() const { return _isUsed; }
  void SetIsUsed(bool value) { SetProperty(_isUsed, value, "IsUsed"); }
  bool IsAvailable() const { return _isAvailable; }
  void SetIsAvailable(bool value) { SetProperty(_isAvailable, value, "IsAvailable"); }

  std::int32_t SelectedIndex() const override { return _isUsed ? 1 : 0; }
  void SetSelectedIndex(std::int32_t index) override { SetIsUsed(index == 1); }

  // "BulletModel-" and the object's name.
  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<BulletData>::LoadFrom;
  void LoadFrom(const BulletData& data) { LoadFromRecord(data); }
  void LoadFromRecord(const BulletData& data) override { SetIsUsed(data.IsUsed); }

 protected:
  void OnResetData() override { SetIsUsed(false); }

 private:
  bool _isUsed = false;
  bool _isAvailable = false;
};

}  // namespace brelvin
