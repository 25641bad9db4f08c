/*
 * Shows or hides the tick image according to the layout's flag.
 */
#include "game/scoring/TempCheckController.h"

#include "engine/ui/Image.h"

namespace brelvin {

void TempCheckController::Refresh() {
  if (engine::Image* image = CheckImage.Get()) image->SetEnabled(IsChecked);
}

}  // namespace brelvin
