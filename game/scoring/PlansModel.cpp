/*
 * Totals the plan cards and deals them. A street change scores nothing here: OnValidate only turns
 * it into a delayed "OnRowChanged", and the total moves when ComputeScore is called.
 */
#include "game/scoring/PlansModel.h"

#include "engine/AppContext.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Object.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/sheet/LocationRowModel.h"

#include <string>
#include <vector>

namespace brelvin {

void PlansModel::ComputeScore() {
  std::int32_t total = 0;
  for (PlanCardModel* card : Cards) {
    if (!card) continue;
    if (CanCompletePlans) card->ComputeScore(Rows);
    // Added even when the check above was skipped, so plans scored earlier stay in the total
    // during a guided turn.
    total = WrappingAdd(total, card->Score->Score());
  }
  Score->SetScore(total);
}

bool PlansModel::AllDone() const {
  for (const PlanCardModel* card : Cards)
    if (card && card->ScoreStatus() == PlanScoreStatus::None) return false;
  return true;
}

void PlansModel::ShuffleCards() {
  // One local deck serves all the cards, since each draw must see what the earlier ones removed.
  auto deck = PlanCardValue::BuiltInDeck();
  for (PlanCardModel* card : Cards)
    if (card) card->ApplyRandomAndRemove(deck);
}

void PlansModel::OnValidate() {
  ModelBase::OnValidate();
  Cards.CopyFrom(GetObject().GetComponentsInChildren<PlanCardModel>(true));
  _rowChanged.Dispose();
  _rowChanged = OnAnyChildPropertyChanged(Rows)
                    .Debounce(RowDebounceSeconds, Context().Scheduler())
                    .Subscribe([this](const std::string&) { RaisePropertyChanged("OnRowChanged"); });
}

void PlansModel::OnResetData() {
  ShuffleCards();
}

}  // namespace brelvin
