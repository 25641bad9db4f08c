/*
 * Passes the player's pick to the configuration, sizes the opened panel by the number of maps and
 * moves the highlight to the selected item.
 */
#include "game/sheet/ExtensionSelectorController.h"

namespace brelvin {

void ExtensionSelectorController::Select(int index) {
  if (GameConfigurationModel* configuration = Model()) configuration->TrySelect(index);
  // Raised even when TrySelect ignored the index, so it does not prove that the selection changed.
  if (ExtensionChanged.HasHandlers()) ExtensionChanged.Raise();
}

engine::Vec2 ExtensionSelectorController::GetOpenedSize() const {
  const GameConfigurationModel* configuration = Model();
  const auto maps = configuration ? static_cast<float>(configuration->MapConfigurations.size()) : 0.0f;
  // With the default itemHeight, three maps give a height of 52 * 3 + 90 = 246.
  return {170, itemHeight * maps + 90};
}

void ExtensionSelectorController::Refresh(bool setup) {
  OpenableControllerBase<GameConfigurationModel>::Refresh(setup);
  GameConfigurationModel* configuration = Model();
  Vector2PropertyAnimator* highlight = SelectionBackgroundAnimator.Get();
  if (!configuration || !highlight) return;
  highlight->StartAnimation(
      engine::Vec2{0, -itemHeight * static_cast<float>(configuration->SelectedIndex())});
}

}  // namespace brelvin
