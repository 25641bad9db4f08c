#pragma once

#include "core/interaction/TrackedPtr.h"
#include "engine/resources/Sprite.h"
#include "game/flow/RealEstateSelectionHandler.h"
#include "game/flow/SelectionBehaviourBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brelvin {

class RealEstateTypeModel;

// An estate size's real-estate values: a press opens plus and minus buttons.
class RealEstateSelectionBehaviour : public SelectionBehaviourBase<RealEstateSelectionHandler> {
 public:
  using SelectionBehaviourBase<RealEstateSelectionHandler>::BuildSelectionHandler;
  // Layout data.
  TrackedPtr<RealEstateTypeModel> Model;

 protected:
  std::unique_ptr<RealEstateSelectionHandler> BuildSelectionHandler(
      GameStateControllerBase& gameStateController, SelectableItem& selectable) override;
};

}  // namespace brelvin
