/*
 * Keeps the refusal boxes and turns their ticks into points. Ticking or unticking does not score:
 * ComputeScore has to run afterwards, with the Score that OnValidate fetched.
 */
#include "game/scoring/RefusalModel.h"

#include "core/models/CheckableModelArrayOps.h"
#include "engine/scene/Object.h"
#include "game/scoring/BoxLadder.h"
#include "game/scoring/SingleScoreModel.h"

namespace brelvin {

std::int32_t RefusalModel::RefusalCount() const {
  return BoxLadder::CheckedCount(RefusalChecks);
}

// Raises no "Add", unlike the method of that name, and does nothing once all boxes are ticked.
void RefusalModel::SetCheckedNextAvailable() {
  for (CheckableModel* box : RefusalChecks)
    if (box && !box->IsChecked()) {
      box->Check();
      return;
    }
}

void RefusalModel::Add() {
  CheckFirstUnchecked(RefusalChecks);
  // Raised whether or not a box was still free.
  RaisePropertyChanged("Add");
}

void RefusalModel::Remove() {
  UncheckLastChecked(RefusalChecks);
  RaisePropertyChanged("Remove");
}

void RefusalModel::ComputeScore() {
  Score->SetScore(BoxLadder::Value(RefusalChecks));
}

void RefusalModel::OnValidate() {
  Score = GetObject().GetComponent<SingleScoreModel>();
  ModelBase::OnValidate();
}

}  // namespace brelvin
