/*
 * Builds the save record of the town's name, with an id made from the object's name, and attaches
 * the model to a child of the player's object.
 */
#include "game/scoring/CityTitleModel.h"

#include "engine/scene/Object.h"

namespace brelvin {

std::optional<std::string> CityTitleModel::PersistentId() const {
  return "CityTitleModel-" + Name();
}

std::shared_ptr<IData> CityTitleModel::SaveTo() const {
  auto data = std::make_shared<CityTitleData>();
  data->Id = *PersistentId();
  data->Title = _title;
  return data;
}

CityTitleModel& BuildCityTitleModel(engine::Object& playerObject) {
  return playerObject.AddChild(CityTitleModel::ObjectName).AddComponent<CityTitleModel>();
}

}  // namespace brelvin
