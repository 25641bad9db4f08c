/*
 * Builds the bullet's save record under an id taken from the object's name, so renaming the object
 * changes the id.
 */
#include "game/scoring/BulletModel.h"

namespace brelvin {

std::optional<std::string> BulletModel::PersistentId() const {
  return "BulletModel-" + Name();
}

std::shared_ptr<IData> BulletModel::SaveTo() const {
  auto data = std::make_shared<BulletData>();
  data->Id = *PersistentId();
  data->IsUsed = _isUsed;
  return data;
}

}  // namespace brelvin
