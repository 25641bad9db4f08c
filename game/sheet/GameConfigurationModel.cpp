#include "game/sheet/GameConfigurationModel.h"

#include "game/sheet/MapConfigurationModel.h"

namespace brelvin {

MapConfigurationModel* GameConfigurationModel::SelectedMap() const {
  if (MapConfigurations.empty()) return nullptr;
  if (_selectedIndex < 0 || static_cast<std::size_t>(_selectedIndex) >= MapConfigurations.size())
    return MapConfigurations.front();
  return MapConfigurations[static_cast<std::size_t>(_selectedIndex)];
}

void GameConfigurationModel::SetSelectedIndex(std::int32_t value) {
  SetProperty(_selectedIndex, value, "SelectedIndex");
  // Views redraw the map on this name, so it goes out even when the same map is chosen again.
  RaisePropertyChanged("SelectedMap");
  FollowSelectedMap();
}

void GameConfigurationModel::TrySelect(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= MapConfigurations.size()) return;
  SetSelectedIndex(index);
}

void GameConfigurationModel::FollowSelectedMap() {
  _selectedMapPropertyChanged.Dispose();
  MapConfigurationModel* map = SelectedMap();
  if (!map) return;
  _selectedMapPropertyChanged = map->PropertyObservable().Subscribe(
      [this](const std::string& name) { RaisePropertyChanged("SelectedMap." + name); });
}

void GameConfigurationModel::OnValidate() {
  ModelBase::OnValidate();
  FollowSelectedMap();
}

std::optional<std::string> GameConfigurationModel::PersistentId() const {
  return "GameConfigurationModel-" + Name();
}

std::shared_ptr<IData> GameConfigurationModel::SaveTo() const {
  auto data = std::make_shared<IGameConfigurationData>();
  data->Id = *PersistentId();
  data->SelectedIndex = _selectedIndex;
  return data;
}

// An index beyond the maps is kept as it is: SelectedMap falls back to the first map, and a later version
// with more maps still finds the player's choice.
void GameConfigurationModel::LoadFromRecord(const IGameConfigurationData& data) {
  SetSelectedIndex(data.SelectedIndex);
}

}  // namespace brelvin
