#pragma once

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/ControllerBase.h"
#include "engine/scene/Ref.h"
#include "game/sheet/TruckModel.h"

#include <optional>
#include <vector>

namespace brelvin {

class LocationRowController;

// The ice-cream truck of one street for one driving direction: it waits at InitialPosition and drives to the
// house it has reached while the truck goes its way; the view of the other direction keeps waiting.
class TruckController : public ControllerBase<TruckModel> {
 public:
  // Layout data.
  engine::Ref<LocationRowController> RowController;
  engine::Ref<Vector2PropertyAnimator> PositionAnimator;
  float InitialPosition = 0;
  bool IsReverse = false;

  // The horizontal place of each house of the street, taken when the view starts.
  const std::optional<std::vector<float>>& LocationPositions() const { return _locationPositions; }

 protected:
  void Start() override;
  void Refresh(bool setup) override;

 private:
  std::optional<std::vector<float>> _locationPositions;
};

}  // namespace brelvin
