/*
 * Keeps the infestation of a path's houses in step with one progress number, which is also all
 * that gets saved.
 */
#include "game/scoring/ZombieProgressModel.h"

#include "game/sheet/LocationModel.h"

namespace brelvin {

void ZombieProgressModel::SetProgress(std::int32_t value) {
  // The houses come first so that whoever reacts to "Progress" finds them already up to date.
  Infest(value);
  SetProperty(_progress, value, "Progress");
}

void ZombieProgressModel::MakeProgress() {
  SetProgress((_progress + 1) % StepCount);
}

void ZombieProgressModel::Infest(std::int32_t progress) {
  std::int32_t i = 0;
  for (LocationModel* house : Locations) {
    // Houses past the progress are written too, which clears them when it drops: going from 2 to 0
    // frees both.
    if (house) house->SetIsInfested(i < progress && !house->HasBarricade());
    ++i;
  }
}

void ZombieProgressModel::OnValidate() {
  Infest(_progress);
  ModelBase::OnValidate();
}

std::optional<std::string> ZombieProgressModel::PersistentId() const {
  return "ZombieProgressModel-" + Name();
}

std::shared_ptr<IData> ZombieProgressModel::SaveTo() const {
  auto data = std::make_shared<ZombieProgressData>();
  data->Id = *PersistentId();
  data->Progress = _progress;
  return data;
}

}  // namespace brelvin
