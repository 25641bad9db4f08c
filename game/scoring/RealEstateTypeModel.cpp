/*
 * Scores one estate size and manages the ticks of its ladder. The ticking methods change boxes
 * only; the subscriptions made in OnValidate announce the change, and ComputeScore has to run
 * before Score follows. A provisional tick starts in SetTemporaryNextAvailable and ends in either
 * ValidateTemp, which keeps it, or ResetTemp, which takes it back.
 */
#include "game/scoring/RealEstateTypeModel.h"

#include "engine/AppContext.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Object.h"
#include "game/scoring/BoxLadder.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/sheet/LocationRowModel.h"

#include <string>
#include <vector>

namespace brelvin {

void RealEstateTypeModel::OnValidate() {
  Score = GetObject().GetComponent<SingleScoreModel>();
  _anyPropertyChanged.Dispose();
  auto rowsChanged = OnAnyChildPropertyChanged(Rows)
                         .Merge(Rows.CollectionChangedObservable().Select(
                             [](const engine::rx::Unit&) { return std::string("OnCollectionChanged"); }))
                         .Debounce(RowDebounceSeconds, Context().Scheduler());
  // Merged in after the debounce of the streets; a debounce placed behind the merge would delay
  // the ticks as well.
  auto boxesChanged = OnAnyChildPropertyChanged(RealEstateChecks);
  _anyPropertyChanged = rowsChanged.Merge(boxesChanged).Subscribe([this](const std::string&) {
    RaisePropertyChanged("OnAnyPropertyChanged");
  });
  ModelBase::OnValidate();
}

std::int32_t RealEstateTypeModel::CurrentValue() const {
  return BoxLadder::Value(RealEstateChecks);
}

void RealEstateTypeModel::ComputeScore() {
  std::int32_t total = 0;
  for (const LocationRowModel* row : Rows)
    if (row) total += static_cast<std::int32_t>(row->GetHousingEstates(Size, true).size());
  Total = total;
  // Three estates with a first unticked box worth 4 give 12. With every box ticked the value is 0,
  // and so is the score, however many estates there are.
  Score->SetScore(WrappingMultiply(Total, CurrentValue()));
}

void RealEstateTypeModel::Add() {
  for (RealEstateCheckModel* box : RealEstateChecks)
    if (box && !box->IsChecked() && !box->CheckableValue().IsLocked) {
      box->Check();
      return;
    }
}

void RealEstateTypeModel::Remove() {
  RealEstateCheckModel* last = nullptr;
  for (RealEstateCheckModel* box : RealEstateChecks) {
    // Ends at the first gap. With boxes ticked, ticked, unticked, ticked, the second one is
    // unticked and the fourth stays.
    if (!box || !box->IsChecked()) break;
    last = box;
  }
  if (last) last->Uncheck();
}

bool RealEstateTypeModel::HasTemporary() const {
  for (const RealEstateCheckModel* box : RealEstateChecks)
    if (box && box->CheckableValue().IsTemporary) return true;
  return false;
}

bool RealEstateTypeModel::SetTemporaryNextAvailable() {
  // Until ValidateTemp or ResetTemp has run, a further request changes nothing.
  if (HasTemporary()) return false;
  for (RealEstateCheckModel* box : RealEstateChecks) {
    // The agent never ticks a locked box: a ladder at its top keeps its top value instead of dropping to 0.
    if (!box || box->IsChecked() || box->CheckableValue().IsLocked) continue;
    // Both flags are set on a copy and handed over in one call, so the box is never ticked without
    // being marked provisional.
    auto value = box->CheckableValue();
    value.IsChecked = true;
    value.IsTemporary = true;
    box->SetCheckableValue(value);
    return true;
  }
  return false;
}

void RealEstateTypeModel::ValidateTemp() {
  for (RealEstateCheckModel* box : RealEstateChecks) {
    if (!box) continue;
    auto value = box->CheckableValue();
    // Asks for both flags, so a temporary mark on an unticked box stays; ResetTemp clears that one
    // too.
    if (value.IsChecked && value.IsTemporary) {
      value.IsTemporary = false;
      box->SetCheckableValue(value);
    }
  }
}

void RealEstateTypeModel::ResetTemp() {
  for (RealEstateCheckModel* box : RealEstateChecks) {
    if (!box) continue;
    auto value = box->CheckableValue();
    // Confirmed ticks are not temporary and so survive this.
    if (value.IsTemporary) {
      value.IsChecked = false;
      value.IsTemporary = false;
      box->SetCheckableValue(value);
    }
  }
}

RealEstateTypeData RealEstateTypeModel::SaveTo() const {
  RealEstateTypeData data;
  data.Id = "RealEstateTypeModel-" + Name();
  return data;
}

void RealEstateTypeModel::OnResetData() {
  // Visits each box instead of repeating Remove, which would stop at a gap and leave later ticks
  // behind.
  for (RealEstateCheckModel* box : RealEstateChecks)
    if (box) box->Uncheck();
}

}  // namespace brelvin
