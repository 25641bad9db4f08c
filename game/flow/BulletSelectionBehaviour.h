#pragma once

#include "core/interaction/TrackedPtr.h"
#include "engine/resources/Sprite.h"
#include "game/flow/BulletSelectionHandler.h"
#include "game/flow/SelectionBehaviourBase.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace brelvin {

class BulletModel;

// A bullet of the zombie map: a press chooses unused or used, drawn with Empty and UsedBullet.
class BulletSelectionBehaviour : public SelectionBehaviourBase<BulletSelectionHandler> {
 public:
  using SelectionBehaviourBase<BulletSelectionHandler>::BuildSelectionHandler;
  // Layout data.
  TrackedPtr<BulletModel> Model;
  engine::Sprite Empty;
  engine::Sprite UsedBullet;

 protected:
  std::unique_ptr<BulletSelectionHandler> BuildSelectionHandler(GameStateControllerBase& gameStateController,
                                                                SelectableItem& selectable) override;
};

}  // namespace brelvin
