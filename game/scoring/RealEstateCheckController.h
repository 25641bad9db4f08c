#pragma once

#include "core/interaction/ModelControllerBase.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Ref.h"
#include "game/scoring/RealEstateCheckModel.h"

namespace engine {
class Image;
}

namespace brelvin {

class GameConfigurationModel;

// One box of an estate size's ladder: its tick (lighter while provisional) and, on the zombie map only, its
// bullet mark.
class RealEstateCheckController : public ModelControllerBase<RealEstateCheckModel> {
 public:
  static constexpr float ProvisionalAlpha = 0.5f;

  // Layout data.
  engine::Ref<GameConfigurationModel> GameConfiguration;
  engine::Ref<engine::Image> CheckImage;
  engine::Ref<engine::Image> BulletImage;

 protected:
  void Start() override;
  void Refresh(bool setup) override;
  void OnDestroy() override;

 private:
  engine::rx::Subscription _sub;
};

}  // namespace brelvin
