#pragma once

#include "core/interaction/TrackedPtr.h"
#include "engine/resources/Sprite.h"
#include "game/flow/PlanSelectionHandler.h"
#include "game/flow/SelectionBehaviourBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brelvin {

class ScoreModelBase;

// A city plan's score on the score board: a press opens the list of points.
class PlanSelectionBehaviour : public SelectionBehaviourBase<PlanSelectionHandler> {
 public:
  using SelectionBehaviourBase<PlanSelectionHandler>::BuildSelectionHandler;
  // Layout data.
  TrackedPtr<ScoreModelBase> Score;

 protected:
  std::unique_ptr<PlanSelectionHandler> BuildSelectionHandler(GameStateControllerBase& gameStateController,
                                                              SelectableItem& selectable) override;
};

}  // namespace brelvin
