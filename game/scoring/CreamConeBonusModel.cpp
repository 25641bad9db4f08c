/*
 * Translates the three-state bonus to and from a selector index and writes it to its save record.
 */
#include "game/scoring/CreamConeBonusModel.h"

namespace brelvin {

std::int32_t CreamConeBonusModel::SelectedIndex() const {
  if (!_isChecked) return 0;
  return *_isChecked ? 2 : 1;
}

void CreamConeBonusModel::SetSelectedIndex(std::int32_t index) {
  // An index other than 1 or 2, negative ones included, returns the bonus to undecided.
  if (index == 1)
    SetIsChecked(false);
  else if (index == 2)
    SetIsChecked(true);
  else
    SetIsChecked(std::nullopt);
}

std::optional<std::string> CreamConeBonusModel::PersistentId() const {
  return "CreamConeBonusModel-" + Name();
}

std::shared_ptr<IData> CreamConeBonusModel::SaveTo() const {
  auto data = std::make_shared<CreamConeBonusData>();
  data->Id = *PersistentId();
  data->IsChecked = _isChecked;
  return data;
}

}  // namespace brelvin
