/*
 * Prints a bunker count only while the selected map scores bunkers, and gives a view the
 * subscription that reruns its refresh whenever the configuration announces a change.
 */
#include "game/scoring/BunkerCapacityCountController.h"

#include "engine/ui/Text.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"

#include <string>
#include <utility>

namespace brelvin {

engine::rx::Subscription FollowMapSelection(GameConfigurationModel* configuration,
                                            std::function<void()> refresh) {
  if (!configuration) return {};
  return configuration->PropertyObservable().Subscribe(
      [refresh = std::move(refresh)](const std::string&) { refresh(); });
}

void ShowCapacity(engine::Text* text, const GameConfigurationModel* configuration, std::int32_t count) {
  if (!text) return;
  const MapConfigurationModel* map = configuration ? configuration->SelectedMap() : nullptr;
  // A missing configuration or map clears the text too, so no old count stays printed.
  text->SetText(map && map->HasDoomsdayScore() ? std::to_string(count) : std::string());
}

}  // namespace brelvin
