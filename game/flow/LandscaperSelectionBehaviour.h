#pragma once

#include "core/interaction/TrackedPtr.h"
#include "engine/resources/Sprite.h"
#include "game/flow/LandscaperSelectionHandler.h"
#include "game/flow/SelectionBehaviourBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brelvin {

class LandscaperModel;

// A street's parks: a press opens plus and minus buttons.
class LandscaperSelectionBehaviour : public SelectionBehaviourBase<LandscaperSelectionHandler> {
 public:
  using SelectionBehaviourBase<LandscaperSelectionHandler>::BuildSelectionHandler;
  // Layout data.
  TrackedPtr<LandscaperModel> Model;

 protected:
  std::unique_ptr<LandscaperSelectionHandler> BuildSelectionHandler(
      GameStateControllerBase& gameStateController, SelectableItem& selectable) override;
};

}  // namespace brelvin
