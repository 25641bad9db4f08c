#include "game/scoring/TruckController.h"

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationRowController.h"

namespace brelvin {

void TruckController::Start() {
  _locationPositions.reset();
  if (LocationRowController* row = RowController.Get()) {
    std::vector<float> positions;
    for (LocationController* house : row->GetObject().GetComponentsInChildren<LocationController>(false)) {
      // A house drawn in a slot of its own is placed by its slot; houses that share their parent (laid on the
      // street or in a container of all its houses) are placed by themselves.
      const engine::Object* slot = house->GetObject().Parent();
      std::size_t housesThere = 0;
      if (slot)
        for (const auto& child : slot->Children())
          housesThere += child->GetComponent<LocationController>() ? 1 : 0;
      const bool inSlot = slot && slot != &row->GetObject() && housesThere == 1;
      positions.push_back(inSlot ? slot->Rect().AnchoredPosition().x : house->Rect().AnchoredPosition().x);
    }
    _locationPositions = std::move(positions);
  }
  ControllerBase<TruckModel>::Start();
  // A view bound before it started drew without the houses' places: draw it with them now.
  Refresh(true);
}

void TruckController::Refresh(bool /*setup*/) {
  const TruckModel* model = Model();
  if (!model || !_locationPositions) return;
  const std::int32_t at = model->TruckPosition();
  float x = InitialPosition;
  if (IsReverse == model->IsTruckReverse() && at >= 0 &&
      static_cast<std::size_t>(at) < _locationPositions->size())
    x = (*_locationPositions)[static_cast<std::size_t>(at)];
  if (Vector2PropertyAnimator* animator = PositionAnimator.Get())
    animator->StartAnimation(engine::Vec2{x, Rect().AnchoredPosition().y});
}

}  // namespace brelvin
