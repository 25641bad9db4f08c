#pragma once

#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/scoring/ZombieProgressData.h"
#include "game/sheet/LocationModelArray.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace brelvin {

// How far the zombies have come along one path (0 to 2). The first Progress houses of the path are infested
// unless barricaded; advancing from 2 starts again at 0 and clears the path.
class ZombieProgressModel : public ModelBase, public IPersistentOf<ZombieProgressData> {
 public:
  static constexpr std::int32_t StepCount = 3;

  // Layout data: the houses in the order the zombies reach them.
  LocationModelArray Locations;

  std::int32_t Progress() const { return _progress; }
  // Infests the houses for the new value first, then stores it ("Progress").
  void SetProgress(std::int32_t value);
  // 0 -> 1 -> 2 -> 0: the target of the zombie arrows.
  void MakeProgress();

  // "ZombieProgressModel-" and the object's name.
  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<ZombieProgressData>::LoadFrom;
  void LoadFrom(const ZombieProgressData& data) { LoadFromRecord(data); }
  void LoadFromRecord(const ZombieProgressData& data) override { SetProgress(data.Progress); }

 protected:
  void OnValidate() override;
  void OnResetData() override { SetProgress(0); }

 private:
  void Infest(std::int32_t progress);
  std::int32_t _progress = 0;
};

}  // namespace brelvin
