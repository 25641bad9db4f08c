/*
 * Tracks which of the printed scores is kept and which are struck, and writes the kept one's
 * points into Score. Player choices, loading and reset all change the kept entry through
 * SetSelectedIndex, so clearing its stroke and updating the score happen in one place.
 */
#include "game/scoring/TreatsBonusesModel.h"

#include "game/scoring/ScoreModelBase.h"

#include <stdexcept>

namespace brelvin {

namespace {
bool Within(std::int32_t index) {
  return index >= 0 && static_cast<std::size_t>(index) < TreatsBonusesModel::EntryCount;
}
}  // namespace

void TreatsBonusesModel::SetSelectedIndex(std::int32_t index) {
  SetProperty(_selectedIndex, index, "SelectedIndex");
  if (Within(_selectedIndex)) _strokes[static_cast<std::size_t>(_selectedIndex)] = false;
  ComputeScore();
}

void TreatsBonusesModel::ComputeScore() {
  // An index outside 0 to 2 means nothing is kept and scores 0; with available scores 3, 5 and 8,
  // index 1 gives 5.
  Score->SetScore(Within(_selectedIndex) ? AvailableScores[static_cast<std::size_t>(_selectedIndex)] : 0);
}

void TreatsBonusesModel::SetStroke(std::int32_t index, bool value) {
  if (!Within(index))
    throw std::out_of_range("TreatsBonusesModel::SetStroke: no entry " + std::to_string(index));
  _strokes[static_cast<std::size_t>(index)] = value;
  RaisePropertyChanged("SetStroke");
}

bool TreatsBonusesModel::GetStroke(std::int32_t index) const {
  return Within(index) && _strokes[static_cast<std::size_t>(index)];
}

std::int32_t TreatsBonusesModel::EntryState(std::int32_t target) const {
  // The kept state is tested first because SetStroke accepts the kept entry too; such an entry
  // still reads 2.
  if (target == _selectedIndex && Within(target)) return 2;
  return GetStroke(target) ? 1 : 0;
}

void TreatsBonusesModel::SetEntryState(std::int32_t target, std::int32_t choice) {
  // Striking the kept entry first releases it, which sets the score to 0, and then adds the
  // stroke. Releasing is skipped when another entry is kept, so that one stays.
  if (choice == 2)
    SetSelectedIndex(target);
  else if (_selectedIndex == target)
    SetSelectedIndex(-1);
  SetStroke(target, choice == 1);
}

std::optional<std::string> TreatsBonusesModel::PersistentId() const {
  return "TreatsBonusesModel-" + Name();
}

std::shared_ptr<IData> TreatsBonusesModel::SaveTo() const {
  auto data = std::make_shared<TreatsBonusesData>();
  data->Id = *PersistentId();
  data->SelectedIndex = _selectedIndex;
  data->Strokes.assign(_strokes.begin(), _strokes.end());
  return data;
}

void TreatsBonusesModel::LoadFromRecord(const TreatsBonusesData& data) {
  // The reader guarantees one stroke per entry.
  for (std::size_t i = 0; i < EntryCount && i < data.Strokes.size(); ++i) _strokes[i] = data.Strokes[i];
  // The selection comes after the strokes so that it can clear the kept entry's stroke and bring
  // the score in line.
  SetSelectedIndex(data.SelectedIndex);
}

void TreatsBonusesModel::OnResetData() {
  _strokes.fill(false);
  SetSelectedIndex(-1);
}

}  // namespace brelvin
