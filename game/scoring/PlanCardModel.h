#pragma once

#include "core/layout/IntArray.h"
#include "core/models/ModelBase.h"
#include "core/persistence/IPersistent.h"
#include "game/scoring/PlanCardData.h"
#include "game/scoring/PlanCardValue.h"
#include "game/scoring/PlanScoreStatus.h"
#include "game/sheet/LocationRowModelArray.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace brelvin {

class SingleScoreModel;

// One city plan: the estate sizes it asks for and its points while not approved (max) or approved (min).
// It is scored once, in a recomputation that finds all its estates free, and stays scored until a new game.
class PlanCardModel : public ModelBase, public IPersistentOf<PlanCardData> {
 public:
  // Layout data: the plan's own score.
  engine::Ref<SingleScoreModel> Score;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Score", Score}}; }

  std::int32_t MaxPoints() const { return _maxPoints; }
  void SetMaxPoints(std::int32_t value) { SetProperty(_maxPoints, value, "MaxPoints"); }
  std::int32_t MinPoints() const { return _minPoints; }
  void SetMinPoints(std::int32_t value) { SetProperty(_minPoints, value, "MinPoints"); }
  // Changing the sizes raises "OnPlanChanged".
  IntArray& PlanSizes() { return _planSizes; }
  const IntArray& PlanSizes() const { return _planSizes; }

  PlanScoreStatus ScoreStatus() const { return _scoreStatus; }
  void SetScoreStatus(PlanScoreStatus value) { SetProperty(_scoreStatus, value, "ScoreStatus"); }
  bool IsApproved() const { return _isApproved; }
  void SetIsApproved(bool value) { SetProperty(_isApproved, value, "IsApproved"); }

  // Draws one entry uniformly (the app's shared random source), removes it from the list and copies it here.
  // Throws std::out_of_range on an empty list.
  void ApplyRandomAndRemove(std::vector<PlanCardValue>& availablePlans);
  // Copies a deck entry into the card.
  void Apply(const PlanCardValue& value);
  // Checks the plan against the streets; a completed plan is never examined again, and a plan whose points
  // the player chose by hand (its score's IsChosenByHand) is left as it stands.
  void ComputeScore(const LocationRowModelArray& rows);

  // "PlanCardModel-" and the card object's name.
  std::optional<std::string> PersistentId() const override;
  std::shared_ptr<IData> SaveTo() const override;
  using IPersistentOf<PlanCardData>::LoadFrom;
  void LoadFrom(const PlanCardData& data) { LoadFromRecord(data); }
  void LoadFromRecord(const PlanCardData& data) override;

 protected:
  void OnValidate() override;
  void OnResetData() override;

 private:
  void SubscribeToSizes();
  // What the plan is worth with this status.
  std::int32_t PointsOf(PlanScoreStatus status) const;

  std::int32_t _maxPoints = 0;
  std::int32_t _minPoints = 0;
  IntArray _planSizes;
  PlanScoreStatus _scoreStatus = PlanScoreStatus::None;
  engine::rx::Subscription _planChanged;
  bool _isApproved = false;
};

using PlanCardModelArray = SerializableArray<PlanCardModel*>;

}  // namespace brelvin
