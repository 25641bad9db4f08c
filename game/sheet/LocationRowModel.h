#pragma once

#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/sheet/HousingEstateModel.h"
#include "game/sheet/LocationModelArray.h"
#include "game/sheet/LocationRowData.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brelvin {

class FenceModel;
class GameConfigurationModel;
class LocationModel;
class LocationsModel;
class TruckModel;

// One street: its houses left to right, the order in which they were filled (which drives the ice-cream
// truck), the housing estates its fences delimit and its bunker capacity.
//
// Estates and bunker capacity follow the houses with a lag: the house-change pass runs 0.2 s of game time
// after the last house change of a burst, so a turn that touches many houses recomputes them once.
class LocationRowModel : public ModelBase, public IPersistentOf<LocationRowData> {
 public:
  // How long the street waits after the last house change before it recomputes its estates.
  static constexpr double HouseChangeQuietSeconds = 0.2;

  // Layout only: the configuration, the street's truck and the three streets.
  engine::Ref<GameConfigurationModel> GameConfiguration;
  engine::Ref<TruckModel> Truck;
  engine::Ref<LocationsModel> Parent;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override {
    return {{"GameConfiguration", GameConfiguration}, {"Truck", Truck}, {"Parent", Parent}};
  }
  // Rebuilt by OnValidate from the houses below the street's object; a house's Index is its position here.
  LocationModelArray Locations;

  std::int32_t BunkerCapacityCount() const { return _bunkerCapacityCount; }
  void SetBunkerCapacityCount(std::int32_t value) {
    SetProperty(_bunkerCapacityCount, value, "BunkerCapacityCount");
  }

  // The numbered houses in the order they received their number.
  const std::vector<LocationModel*>& FilledLocations() const { return _filledLocations; }
  // Appends unless present, then re-runs the truck (always).
  void AddToFilledLocations(LocationModel* location);
  // Removes if present, then re-runs the truck (always).
  void TryRemoveFromFilledLocations(LocationModel* location);

  // The house at `index`, none outside the street.
  LocationModel* GetLocation(int index) const;
  FenceModel* GetFence(int index) const;

  // The estates of the street by size, each list in street order. Without `countUsed`, estates already
  // spent on a city plan are left out.
  std::map<int, std::vector<HousingEstateModel>> GetHousingEstates(bool countUsed) const;
  std::vector<HousingEstateModel> GetHousingEstates(int targetSize, bool countUsed) const;

  // The estate parts' selectability, "OnLocationsPropertyChanged" and the bunker capacity, now. Runs by
  // itself after each burst of house changes.
  void OnHouseChangePass();
  // The truck's drive along the fill list: ice-cream marks and the truck's position.
  void OnLocationOrderChanged();

  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<LocationRowData>::LoadFrom;
  void LoadFromRecord(const LocationRowData& data) override;
  // A fill order naming a position the street does not have cannot be loaded.
  void CheckRecordOf(const LocationRowData& data) const override;

 protected:
  void OnValidate() override;
  void OnResetData() override;

 private:
  // Replaces the list, raises "FilledLocations" and re-runs the truck.
  void SetFilledLocations(std::vector<LocationModel*> locations);

  engine::rx::Subscription _anyPropertyChanged;
  engine::rx::Subscription _truckIsReverseChanged;
  std::int32_t _bunkerCapacityCount = 0;
  std::vector<LocationModel*> _filledLocations;
};

}  // namespace brelvin
