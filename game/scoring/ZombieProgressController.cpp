/*
 * Turns the progress of a zombie path into an animated width and two marks that are switched on or
 * off.
 */
#include "game/scoring/ZombieProgressController.h"

#include "engine/scene/Object.h"
#include "game/sheet/LocationModel.h"

namespace brelvin {

void ZombieProgressController::Refresh(bool /*setup*/) {
  const ZombieProgressModel* model = Model();
  if (!model) return;
  const std::int32_t progress = model->Progress();
  // Progress is a direct index into TargetWidths; a value outside the list starts no animation,
  // but the marks below are still updated.
  if (progress >= 0 && static_cast<std::size_t>(progress) < TargetWidths.size())
    if (Vector2PropertyAnimator* animator = ZombiePathWidthAnimator.Get())
      animator->StartAnimation(
          engine::Vec2{static_cast<float>(TargetWidths[static_cast<std::size_t>(progress)]), PathHeight});
  // A path too short for the index, or an empty slot, counts as not infested and hides its mark.
  auto infested = [model](std::size_t i) {
    const LocationModel* house = i < model->Locations.Count() ? model->Locations[i] : nullptr;
    return house && house->IsInfested();
  };
  if (engine::Object* first = FirstEntryPath.Get()) first->SetActive(infested(0));
  if (engine::Object* second = SecondEntryPath.Get()) second->SetActive(infested(1));
}

}  // namespace brelvin
