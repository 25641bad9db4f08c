#include "game/sheet/LandscaperConfigurationController.h"

#include "engine/ui/RectTransform.h"
#include "game/sheet/MapConfigurationModel.h"

#include <cstddef>

namespace brelvin {

void LandscaperConfigurationController::Refresh(bool /*setup*/) {
  engine::RectTransform* rect = Position.Get();
  GameConfigurationModel* configuration = Model();
  if (!rect || !configuration) return;
  const MapConfigurationModel* map = configuration->SelectedMap();
  // A map that lists fewer positions than streets leaves the track where it is.
  if (!map || Index < 0 || static_cast<std::size_t>(Index) >= map->LandscaperPositions.size()) return;
  rect->SetAnchoredPosition(map->LandscaperPositions[static_cast<std::size_t>(Index)]);
}

}  // namespace brelvin
