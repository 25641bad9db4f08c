#include "game/scoring/PlanCardModel.h"

#include "core/layout/RandomUtil.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/sheet/HousingEstateModel.h"
#include "game/sheet/LocationRowModel.h"

#include <utility>

namespace brelvin {

void PlanCardModel::ApplyRandomAndRemove(std::vector<PlanCardValue>& availablePlans) {
  Apply(RandomUtil::RemoveRandom(availablePlans));
}

void PlanCardModel::Apply(const PlanCardValue& value) {
  SetMaxPoints(value.MaxPoints());
  SetMinPoints(value.MinPoints());
  _planSizes.CopyFrom(value.Sizes());
}

void PlanCardModel::ComputeScore(const LocationRowModelArray& rows) {
  // Points the player chose by hand on the free sheet stand until they choose 0 again.
  if (Score->IsChosenByHand()) return;
  if (_scoreStatus != PlanScoreStatus::None) {
    // Its estates are never examined again; its points come back if a hand pick of 0 took them away.
    Score->SetScore(PointsOf(_scoreStatus));
    return;
  }

  // Sizes in the order each first occurs, with how many estates of that size the plan needs.
  std::vector<std::pair<std::int32_t, std::size_t>> groups;
  for (std::int32_t size : _planSizes) {
    auto it = groups.begin();
    while (it != groups.end() && it->first != size) ++it;
    if (it == groups.end())
      groups.emplace_back(size, 1);
    else
      ++it->second;
  }

  PlanScoreStatus status = _isApproved ? PlanScoreStatus::Min : PlanScoreStatus::Max;
  std::vector<HousingEstateModel> taken;
  for (const auto& [size, count] : groups) {
    std::vector<HousingEstateModel> found;
    for (const LocationRowModel* row : rows) {
      if (!row) continue;
      for (auto& estate : row->GetHousingEstates(size, false)) found.push_back(std::move(estate));
    }
    if (found.size() < count) {
      status = PlanScoreStatus::None;
      break;
    }
    for (std::size_t i = 0; i < count; ++i) taken.push_back(std::move(found[i]));
  }
  // Estates are spent only when the whole plan is satisfied.
  if (status != PlanScoreStatus::None)
    for (const auto& estate : taken) estate.SetUsed();

  SetScoreStatus(status);
  Score->SetScore(PointsOf(status));
  if (status != PlanScoreStatus::None) SetIsApproved(true);
}

void PlanCardModel::OnValidate() {
  ModelBase::OnValidate();
  SubscribeToSizes();
}

void PlanCardModel::SubscribeToSizes() {
  _planChanged = _planSizes.CollectionChangedObservable().Subscribe(
      [this](const engine::rx::Unit&) { RaisePropertyChanged("OnPlanChanged"); });
}

void PlanCardModel::OnResetData() {
  SetIsApproved(false);
  SetScoreStatus(PlanScoreStatus::None);
}

std::optional<std::string> PlanCardModel::PersistentId() const {
  return "PlanCardModel-" + Name();
}

std::shared_ptr<IData> PlanCardModel::SaveTo() const {
  auto data = std::make_shared<PlanCardData>();
  data->Id = *PersistentId();
  data->MaxPoints = _maxPoints;
  data->MinPoints = _minPoints;
  data->PlanSizes = _planSizes.ToVector();
  data->ScoreStatus = static_cast<std::int32_t>(_scoreStatus);
  data->IsApproved = _isApproved;
  if (Score->IsChosenByHand()) data->HandScore = Score->Score();
  return data;
}

void PlanCardModel::LoadFromRecord(const PlanCardData& data) {
  SetMaxPoints(data.MaxPoints);
  SetMinPoints(data.MinPoints);
  _planSizes.CopyFrom(data.PlanSizes);
  SetScoreStatus(static_cast<PlanScoreStatus>(data.ScoreStatus));
  SetIsApproved(data.IsApproved);
  // A scored plan is never recomputed, so its points come back with its status, and the player's own
  // points with them. The mark goes first: the score's change recomputes the sheet at once.
  if (data.HandScore && *data.HandScore != 0) {
    Score->SetValue(*data.HandScore);
  } else {
    Score->SetIsChosenByHand(false);
    Score->SetScore(PointsOf(_scoreStatus));
  }
}

std::int32_t PlanCardModel::PointsOf(PlanScoreStatus status) const {
  return status == PlanScoreStatus::Max ? _maxPoints : status == PlanScoreStatus::Min ? _minPoints : 0;
}

}  // namespace brelvin
