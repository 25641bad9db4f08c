#pragma once

#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/scoring/CityTitleData.h"

#include <memory>
#include <optional>
#include <string>

namespace engine {
class Object;
}

namespace brelvin {

// The name the player gives the town, written on the map. Kept exactly as typed, whatever its length or
// script: the view clips what does not fit.
class CityTitleModel : public ModelBase, public IPersistentOf<CityTitleData> {
 public:
  static constexpr const char* ObjectName = "CityTitle";

  const std::string& Title() const { return _title; }
  void SetTitle(std::string value) { SetProperty(_title, std::move(value), "Title"); }

  // "CityTitleModel-" and the object's name.
  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<CityTitleData>::LoadFrom;
  void LoadFrom(const CityTitleData& data) { LoadFromRecord(data); }
  void LoadFromRecord(const CityTitleData& data) override { SetTitle(data.Title); }

 protected:
  void OnResetData() override { SetTitle(""); }

 private:
  std::string _title;
};

// Adds the town's name to the player's sheet (below `playerObject`, so it is saved with it).
CityTitleModel& BuildCityTitleModel(engine::Object& playerObject);

}  // namespace brelvin
