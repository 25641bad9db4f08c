#pragma once

#include "core/interaction/TrackedPtr.h"
#include "engine/resources/Sprite.h"
#include "game/flow/CreamConeBonusSelectionHandler.h"
#include "game/flow/SelectionBehaviourBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brelvin {

class CreamConeBonusModel;

// A cream-cone bonus of the ice-cream map: a press chooses among Options.
class CreamConeBonusSelectionBehaviour : public SelectionBehaviourBase<CreamConeBonusSelectionHandler> {
 public:
  using SelectionBehaviourBase<CreamConeBonusSelectionHandler>::BuildSelectionHandler;
  // Layout data.
  TrackedPtr<CreamConeBonusModel> Model;
  std::vector<engine::Sprite> Options;

 protected:
  std::unique_ptr<CreamConeBonusSelectionHandler> BuildSelectionHandler(
      GameStateControllerBase& gameStateController, SelectableItem& selectable) override;
};

}  // namespace brelvin
