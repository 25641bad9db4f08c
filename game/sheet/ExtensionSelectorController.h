#pragma once

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/OpenableControllerBase.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Ref.h"
#include "game/sheet/GameConfigurationModel.h"

namespace brelvin {

// The list of maps the player picks the game's map from: a panel that opens in place, one item per map in
// the configuration's order, with a highlight that glides to the selected one.
class ExtensionSelectorController : public OpenableControllerBase<GameConfigurationModel> {
 public:
  // Layout data.
  float itemHeight = 52;
  engine::rx::Event<> ExtensionChanged;
  engine::Ref<Vector2PropertyAnimator> SelectionBackgroundAnimator;

  // Selects the index-th map when there is one, then tells whoever listens.
  void Select(int index);

 protected:
  engine::Vec2 GetClosedPosition() const override { return {0, 0}; }
  engine::Vec2 GetOpenedPosition() const override { return {0, 0}; }
  // 170 wide; an item per map plus room for the title and the border.
  engine::Vec2 GetOpenedSize() const override;
  void Refresh(bool setup) override;
};

}  // namespace brelvin
