#pragma once

#include "core/models/ModelBase.h"
#include "core/persistence/DateTime.h"
#include "core/persistence/IPersistent.h"
#include "game/sheet/GameData.h"

#include <memory>
#include <optional>
#include <string>

namespace brelvin {

// When the game in progress began. Shown by the free score sheet; raises nothing.
class GameModel : public ModelBase, public IPersistentOf<GameData> {
 public:
  GameModel();

  DateTime StartDate;

  std::optional<std::string> PersistentId() const override { return "GameModel"; }
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<GameData>::LoadFrom;
  void LoadFromRecord(const GameData& data) override { StartDate = data.StartDate; }

 protected:
  void OnResetData() override;
};

}  // namespace brelvin
