#pragma once

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/animation/Vector3PropertyAnimator.h"
#include "core/interaction/ModelControllerBase.h"
#include "engine/async/Task.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "game/scoring/PlanCardModel.h"

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace brelvin {

// One plan card: its points, the estates it asks for, the mark over the points it earned, and the moves that
// bring it to the front and send it back.
class PlanCardController : public ModelControllerBase<PlanCardModel> {
 public:
  static constexpr const char* HousingEstateTemplate = "Prefabs/HousingEstate";
  static constexpr const char* HousingEstateName = "Housing estate";
  static constexpr float MaxMarkerX = -30;
  static constexpr float MinMarkerX = 70;

  // Layout data.
  engine::Ref<engine::Text> MinPoints;
  engine::Ref<engine::Text> MaxPoints;
  engine::Ref<engine::Object> HousingEstates;
  engine::Ref<engine::Object> ScoreMarker;
  engine::Ref<Vector2PropertyAnimator> PositionAnimator;
  engine::Ref<Vector3PropertyAnimator> ScaleAnimator;

  // Moves toward the targets the animators hold; not awaited.
  void StartAnimation();
  // Remembers where the card is and brings it to the middle of its parent at full size.
  engine::async::Task<void> Maximize();
  // Sends it back where Maximize found it.
  engine::async::Task<void> Minimize();

 protected:
  void Refresh(bool setup) override;

 private:
  engine::Vec2 _minimizedPosition{};
  engine::Vec3 _minimizedScale{1, 1, 1};
};

}  // namespace brelvin
