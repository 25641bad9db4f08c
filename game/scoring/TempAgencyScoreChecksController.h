#pragma once

#include "core/interaction/ControllerBase.h"
#include "core/interaction/SelectableItem.h"
#include "engine/scene/Ref.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"

namespace brelvin {

// The temp agency's score boxes on its board: the area through which the free score sheet picks the kept box.
class TempAgencyScoreChecksController : public ControllerBase<TempAgencyScoreChecksModel> {
 public:
  // Layout data.
  engine::Ref<brelvin::SelectableItem> SelectableItem;
};

}  // namespace brelvin
