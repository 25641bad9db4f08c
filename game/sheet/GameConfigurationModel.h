#pragma once

#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/sheet/IGameConfigurationData.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brelvin {

class MapConfigurationModel;

// The available maps and which one is played. Every rule or view that differs by map reads SelectedMap and
// re-reads it on any name this model raises, including the selected map's own changes forwarded as
// "SelectedMap." followed by the map's name.
class GameConfigurationModel : public ModelBase, public IPersistentOf<IGameConfigurationData> {
 public:
  // Layout data: a map's position here is its selection index.
  std::vector<MapConfigurationModel*> MapConfigurations;

  // The map at the selected index; the first map when the index is out of range; none without maps.
  MapConfigurationModel* SelectedMap() const;
  std::int32_t SelectedIndex() const { return _selectedIndex; }
  // Raises "SelectedIndex" on a change and "SelectedMap" every time, then follows the (new) selected map.
  void SetSelectedIndex(std::int32_t value);
  // Selects `index` only when it names one of the maps.
  void TrySelect(int index);

  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<IGameConfigurationData>::LoadFrom;
  void LoadFromRecord(const IGameConfigurationData& data) override;

 protected:
  void OnValidate() override;

 private:
  void FollowSelectedMap();

  std::int32_t _selectedIndex = 0;
  engine::rx::Subscription _selectedMapPropertyChanged;
};

}  // namespace brelvin
