#pragma once

#include "core/interaction/TrackedPtr.h"
#include "engine/resources/Sprite.h"
#include "game/flow/SelectionBehaviourBase.h"
#include "game/flow/TricksBonusSelectionHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brelvin {

class TricksBonusModel;

// A trick bonus of the Halloween map: a press chooses among the bonus's own pictures.
class TricksBonusSelectionBehaviour : public SelectionBehaviourBase<TricksBonusSelectionHandler> {
 public:
  using SelectionBehaviourBase<TricksBonusSelectionHandler>::BuildSelectionHandler;
  // Layout data.
  TrackedPtr<TricksBonusModel> Model;

 protected:
  std::unique_ptr<TricksBonusSelectionHandler> BuildSelectionHandler(
      GameStateControllerBase& gameStateController, SelectableItem& selectable) override;
};

}  // namespace brelvin
