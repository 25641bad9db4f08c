/*
 * Treats a row of boxes as a selector in which the selected box is the one left unticked, so
 * reading looks for a lone unticked box and writing ticks all the others.
 */
#include "game/scoring/TempAgencyScoreChecksModel.h"

#include "core/models/CheckableModelArrayOps.h"

namespace brelvin {

void TempAgencyScoreChecksModel::Add() {
  CheckFirstUnchecked(ScoreChecks);
}

void TempAgencyScoreChecksModel::Remove() {
  UncheckLastChecked(ScoreChecks);
}

std::int32_t TempAgencyScoreChecksModel::SelectedIndex() const {
  std::int32_t found = -1;
  std::int32_t i = 0;
  for (const CheckableModel* box : ScoreChecks) {
    if (box && !box->IsChecked()) {
      // A second unticked box makes the choice ambiguous.
      if (found >= 0) return -1;
      found = i;
    }
    // Null entries still count, so an index is a position in the array.
    ++i;
  }
  return found;
}

void TempAgencyScoreChecksModel::SetSelectedIndex(std::int32_t index) {
  std::int32_t i = 0;
  for (CheckableModel* box : ScoreChecks) {
    if (box) box->SetCheckableValue(box->CheckableValue().WithIsChecked(!(index == -1 || index == i)));
    ++i;
  }
  RaisePropertyChanged("SelectedIndex");
}

}  // namespace brelvin
