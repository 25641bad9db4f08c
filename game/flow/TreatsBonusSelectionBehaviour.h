#pragma once

#include "core/interaction/TrackedPtr.h"
#include "engine/resources/Sprite.h"
#include "game/flow/SelectionBehaviourBase.h"
#include "game/flow/TreatsBonusSelectionHandler.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brelvin {

class TreatsBonusesModel;

// One of the Halloween treats bonuses (TargetIndex): a press chooses nothing, struck or kept.
class TreatsBonusSelectionBehaviour : public SelectionBehaviourBase<TreatsBonusSelectionHandler> {
 public:
  using SelectionBehaviourBase<TreatsBonusSelectionHandler>::BuildSelectionHandler;
  // Layout data.
  TrackedPtr<TreatsBonusesModel> Model;
  std::int32_t TargetIndex = 0;
  std::vector<engine::Sprite> Options;

 protected:
  std::unique_ptr<TreatsBonusSelectionHandler> BuildSelectionHandler(
      GameStateControllerBase& gameStateController, SelectableItem& selectable) override;
};

}  // namespace brelvin
