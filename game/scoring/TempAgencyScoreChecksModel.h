#pragma once

#include "core/interaction/IAddOrRemoveModel.h"
#include "core/interaction/ISelectorModel.h"
#include "core/models/CheckableModelArray.h"
#include "core/models/ModelBase.h"

#include <cstdint>

namespace brelvin {

// The temp agency's score boxes: the box the player keeps is the one left unticked, the others are struck.
class TempAgencyScoreChecksModel : public ModelBase, public IAddOrRemoveModel, public ISelectorModel {
 public:
  // Layout data: the boxes, each printed with its points.
  CheckableModelArray ScoreChecks;

  void Add() override;
  void Remove() override;
  // The one unticked box; -1 when none or several are unticked.
  std::int32_t SelectedIndex() const override;
  // Leaves box v (every box for -1) unticked and ticks the others; raises "SelectedIndex" every time.
  void SetSelectedIndex(std::int32_t index) override;
};

}  // namespace brelvin
