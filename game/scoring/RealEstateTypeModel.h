#pragma once

#include "core/interaction/IAddOrRemoveModel.h"
#include "core/models/ModelBase.h"
#include "game/scoring/RealEstateCheckModel.h"
#include "game/scoring/RealEstateTypeData.h"
#include "game/sheet/IScoreHolder.h"
#include "game/sheet/LocationRowModelArray.h"

#include <cstdint>

namespace brelvin {

class SingleScoreModel;

// One estate size: counts the complete estates of that size on the three streets (those spent on plans too)
// and is worth their number times the value of the first unticked box of its ladder.
//
// It computes nothing on a change: it raises "OnAnyPropertyChanged" 0.5 s after a burst of street changes and
// at once on a change of its boxes, and the score board recomputes every score on that name.
class RealEstateTypeModel : public ModelBase, public IScoreHolder, public IAddOrRemoveModel {
 public:
  static constexpr double RowDebounceSeconds = 0.5;

  // Taken by OnValidate from this object.
  engine::Ref<SingleScoreModel> Score;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Score", Score}}; }
  // Layout data.
  std::int32_t Size = 0;
  // Estates of Size found by the last ComputeScore. Raises nothing.
  std::int32_t Total = 0;
  LocationRowModelArray Rows;
  // The ladder, lowest value first.
  RealEstateCheckModelArray RealEstateChecks;

  void ComputeScore() override;
  // The free score sheet's plus/minus: ticks the first box neither ticked nor locked / unticks the last box
  // of the leading ticked run.
  void Add() override;
  void Remove() override;

  // The real-estate agent's provisional tick: the first box neither ticked nor locked becomes ticked and
  // temporary. A ladder at its top (only its locked last box left) gets no tick and keeps its top value; a
  // ladder that holds a provisional tick already gets no second one. True when a box was ticked.
  bool SetTemporaryNextAvailable();
  bool HasTemporary() const;
  // Confirms the provisional tick (ticked, no longer temporary) / removes it (unticked); other boxes
  // untouched.
  void ValidateTemp();
  void ResetTemp();

  // The value of the ladder now: the first unticked box's value, 0 when every box is ticked.
  std::int32_t CurrentValue() const;

  // The record this type would save (id "RealEstateTypeModel-" and the object's name); never written.
  RealEstateTypeData SaveTo() const;

 protected:
  void OnValidate() override;
  void OnResetData() override;

 private:
  engine::rx::Subscription _anyPropertyChanged;
};

using RealEstateTypeModelArray = SerializableArray<RealEstateTypeModel*>;

}  // namespace brelvin
