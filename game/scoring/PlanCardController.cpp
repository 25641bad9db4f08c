/*
 * Fills a plan card from its model and moves it between its resting place and the middle of its
 * parent. Refresh writes the points, places the mark and gives each estate view its size. Maximize
 * records the resting position and scale that Minimize later returns to, so the two are meant to
 * be called in turn.
 */
#include "game/scoring/PlanCardController.h"

#include "core/layout/ObjectExtensions.h"
#include "core/models/ValueModel.h"
#include "engine/scene/Object.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/sheet/HousingEstateController.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace brelvin {

void PlanCardController::Refresh(bool /*setup*/) {
  PlanCardModel* model = Model();
  engine::Text* minPoints = MinPoints.Get();
  engine::Text* maxPoints = MaxPoints.Get();
  engine::Object* estates = HousingEstates.Get();
  if (!model || !minPoints || !maxPoints || !estates) return;
  engine::LayoutPass::MarkForRebuild(estates->Rect());
  minPoints->SetText(std::to_string(model->MinPoints()));
  maxPoints->SetText(std::to_string(model->MaxPoints()));
  if (engine::Object* marker = ScoreMarker.Get()) {
    // The mark moves only when points were earned, to x -30 for the maximum or 70 for the minimum;
    // otherwise it is just hidden.
    const PlanScoreStatus status = model->ScoreStatus();
    if (status != PlanScoreStatus::None)
      marker->Rect().SetAnchoredPositionX(status == PlanScoreStatus::Max ? MaxMarkerX : MinMarkerX);
    marker->SetActive(status != PlanScoreStatus::None);
  }
  const IntArray& sizes = model->PlanSizes();
  const std::vector<engine::Object*> children = ObjectExtensions::GenerateChildren(
      *estates, static_cast<int>(sizes.Count()), HousingEstateName, HousingEstateTemplate);
  // Views and sizes are paired by index, and the loop stops at the shorter of the two lists.
  for (std::size_t i = 0; i < children.size() && i < sizes.Count(); ++i)
    if (auto* view = children[i]->GetComponent<HousingEstateController>())
      view->SetModel(std::make_shared<ValueModel<int>>(sizes[i]));
}

void PlanCardController::StartAnimation() {
  // A missing animator is simply skipped here, whereas Maximize and Minimize refuse to run without
  // both.
  if (Vector2PropertyAnimator* position = PositionAnimator.Get()) position->StartAnimation();
  if (Vector3PropertyAnimator* scale = ScaleAnimator.Get()) scale->StartAnimation();
}

engine::async::Task<void> PlanCardController::Maximize() {
  Vector2PropertyAnimator* position = PositionAnimator.Get();
  Vector3PropertyAnimator* scale = ScaleAnimator.Get();
  if (!position || !scale)
    throw std::logic_error("the plan card " + GetObject().Name() + " has no position or scale animator");
  // Must be read before the animators start, since they change these very values; a second
  // Maximize without a Minimize between would record the enlarged place instead.
  _minimizedPosition = Rect().AnchoredPosition();
  _minimizedScale = Rect().LocalScale();
  const engine::RectTransform* parent = Rect().ParentRect();
  // A parent 800 units wide gives x 400; a card without a parent goes to x 0.
  const float middle = parent ? parent->Width() * 0.5f : 0;
  std::vector<engine::async::Task<void>> moves;
  moves.push_back(position->StartAnimation(engine::Vec2{middle, 0}));
  moves.push_back(scale->StartAnimation(engine::Vec3{1, 1, 1}));
  // Both moves run side by side, and the task completes only when the longer one has ended.
  co_await engine::async::WhenAll(std::move(moves));
}

engine::async::Task<void> PlanCardController::Minimize() {
  Vector2PropertyAnimator* position = PositionAnimator.Get();
  Vector3PropertyAnimator* scale = ScaleAnimator.Get();
  if (!position || !scale)
    throw std::logic_error("the plan card " + GetObject().Name() + " has no position or scale animator");
  std::vector<engine::async::Task<void>> moves;
  // Before any Maximize these fields hold position 0, 0 and scale 1, so the card would go there.
  moves.push_back(position->StartAnimation(_minimizedPosition));
  moves.push_back(scale->StartAnimation(_minimizedScale));
  co_await engine::async::WhenAll(std::move(moves));
}

}  // namespace brelvin
