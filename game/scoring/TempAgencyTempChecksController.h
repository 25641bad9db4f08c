#pragma once

#include "core/interaction/ControllerBase.h"
#include "core/interaction/SelectableItem.h"
#include "engine/scene/Ref.h"
#include "game/scoring/TempAgencyModel.h"

namespace brelvin {

// The temps hired on the temp agency board: the area through which the free score sheet edits them.
class TempAgencyTempChecksController : public ControllerBase<TempAgencyModel> {
 public:
  // Layout data.
  engine::Ref<brelvin::SelectableItem> SelectableItem;
};

}  // namespace brelvin
