/*
 * Builds the press handler of a bullet from its layout data, passing the pictures with Empty first
 * and UsedBullet second. Without a linked model it builds none.
 */
#include "game/flow/BulletSelectionBehaviour.h"

#include "game/scoring/BulletModel.h"

namespace brelvin {

std::unique_ptr<BulletSelectionHandler> BulletSelectionBehaviour::BuildSelectionHandler(
    GameStateControllerBase& gameStateController, SelectableItem& selectable) {
  BulletModel* model = Model.Get();
  if (!model) return nullptr;
  return std::make_unique<BulletSelectionHandler>(gameStateController, selectable, *model,
                                                  std::vector<engine::Sprite>{Empty, UsedBullet});
}

}  // namespace brelvin
