#pragma once

#include "core/models/ModelBase.h"
#include "game/scoring/PlanCardModel.h"
#include "game/sheet/IScoreHolder.h"
#include "game/sheet/LocationRowModelArray.h"

namespace brelvin {

class SingleScoreModel;

// The city plans of the sheet: checks every card against the streets, adds their points, says when every
// plan is done (one of the ends of the game), and deals the built-in deck for a new game.
class PlansModel : public ModelBase, public IScoreHolder {
 public:
  static constexpr double RowDebounceSeconds = 0.5;

  // Every plan card below this model, in sheet order, as of the last OnValidate.
  PlanCardModelArray Cards;
  // Layout data: the streets, top to bottom, and the plans' total.
  LocationRowModelArray Rows;
  engine::Ref<SingleScoreModel> Score;
  // False while a guided turn is under way: until its end, a computation leaves every plan's status as it
  // is, so a number or fence the player tries and takes back never completes a plan (nor spends estates).
  // Not saved.
  bool CanCompletePlans = true;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Score", Score}}; }

  // Cards earlier in Cards pick their estates first.
  void ComputeScore() override;
  // Every card is scored (true without cards).
  bool AllDone() const;
  // Deals a different entry of the built-in deck to each card. Throws std::out_of_range with more cards
  // than the deck holds.
  void ShuffleCards();

 protected:
  void OnValidate() override;
  // A new game deals new plans.
  void OnResetData() override;

 private:
  engine::rx::Subscription _rowChanged;
};

}  // namespace brelvin
