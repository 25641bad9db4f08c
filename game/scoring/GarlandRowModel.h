#pragma once

#include "core/models/ModelBase.h"
#include "game/sheet/IScoreHolder.h"

#include <cstdint>

namespace brelvin {

class LocationRowModel;
class ScoreModelBase;

// One street's winter garland: its longest run of neighbouring numbers that follow each other (equal or one
// more), worth its length from two houses up.
class GarlandRowModel : public ModelBase, public IScoreHolder {
 public:
  // Layout data.
  engine::Ref<ScoreModelBase> Score;
  engine::Ref<LocationRowModel> Row;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override { return {{"Score", Score}, {"Row", Row}}; }

  std::int32_t LongestGarland() const;
  void ComputeScore() override;
};

}  // namespace brelvin
