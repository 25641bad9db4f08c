/*
 * Draws one ladder box from two sources: its own model gives the tick, and the selected map in the
 * game configuration decides whether a bullet may show. Refresh reads both anew each time, so a
 * configuration change needs no details passed along.
 */
#include "game/scoring/RealEstateCheckController.h"

#include "engine/ui/Image.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"

#include <string>

namespace brelvin {

void RealEstateCheckController::Start() {
  ModelControllerBase<RealEstateCheckModel>::Start();
  _sub.Dispose();
  if (GameConfigurationModel* configuration = GameConfiguration.Get())
    _sub = configuration->PropertyObservable().Subscribe([this](const std::string&) { Refresh(false); });
}

void RealEstateCheckController::Refresh(bool /*setup*/) {
  engine::Image* check = CheckImage.Get();
  engine::Image* bullet = BulletImage.Get();
  const RealEstateCheckModel* model = Model();
  // With an image or the model absent, nothing is drawn, not even in part.
  if (!check || !bullet || !model) return;
  const CheckableValue& value = model->CheckableValue();
  check->SetEnabled(value.IsChecked);
  check->SetAlpha(value.IsTemporary ? ProvisionalAlpha : 1.0f);
  const GameConfigurationModel* configuration = GameConfiguration.Get();
  const MapConfigurationModel* map = configuration ? configuration->SelectedMap() : nullptr;
  bullet->SetEnabled(map && map->Type() == MapType::Zombie && model->HasBullet());
}

void RealEstateCheckController::OnDestroy() {
  // The callback holds a bare this, so it must not outlive the view.
  _sub.Dispose();
  ModelControllerBase<RealEstateCheckModel>::OnDestroy();
}

}  // namespace brelvin
