/*
 * Stores the choice for a trick bonus as one index, from which the struck state and the chosen
 * option are derived.
 */
#include "game/scoring/TricksBonusModel.h"

namespace brelvin {

void TricksBonusModel::SetSelectedIndex(std::int32_t index) {
  SetProperty(_selectedIndex, index, "SelectedIndex");
  // These three have no field of their own, so their observers are told by hand.
  RaisePropertyChanged("IsStroked");
  RaisePropertyChanged("FirstBonusSelected");
  RaisePropertyChanged("SecondBonusSelected");
}

// The result points into this model, so it must not outlive it; 0 and 1 give null.
const TricksBonusDescription* TricksBonusModel::ChosenBonus() const {
  if (_selectedIndex == 2) return &FirstBonus;
  if (_selectedIndex == 3) return &SecondBonus;
  return nullptr;
}

std::optional<std::string> TricksBonusModel::PersistentId() const {
  return "TricksBonusModel-" + Name();
}

std::shared_ptr<IData> TricksBonusModel::SaveTo() const {
  auto data = std::make_shared<TrickBonusData>();
  data->Id = *PersistentId();
  data->SelectedIndex = _selectedIndex;
  return data;
}

}  // namespace brelvin
