/*
 * Announces changes of the truck's direction and packs it into a save record.
 */
#include "game/sheet/TruckModel.h"

namespace brelvin {

void TruckModel::SetIsTruckReverse(bool value) {
  SetProperty(_isTruckReverse, value, "IsTruckReverse");
  RaisePropertyChanged("SelectedIndex");
}

std::optional<std::string> TruckModel::PersistentId() const {
  return "TruckModel-" + Name();
}

std::shared_ptr<IData> TruckModel::SaveTo() const {
  auto data = std::make_shared<TruckData>();
  // PersistentId above returns a value in every case, so no check is needed.
  data->Id = *PersistentId();
  data->IsTruckReverse = _isTruckReverse;
  return data;
}

}  // namespace brelvin
