/*
 * Moves one highlight frame between elements through a position and a size animator. MoveTo hands
 * its arguments to the RunMoveTo coroutine. RunMoveTo and Close share _isClosed, which decides
 * whether a move glides or grows from zero, and whether a finished shrink may still deactivate the
 * object.
 */
#include "core/interaction/SelectionIndicatorController.h"

#include "engine/scene/Object.h"

#include <stdexcept>
#include <vector>

namespace brelvin {

void SelectionIndicatorController::MoveTo(engine::Vec2 position, engine::Vec2 size,
                                          std::optional<float> duration,
                                          const engine::AnimationCurve* curve) {
  std::optional<engine::AnimationCurve> chosen;
  // Copied so that the coroutine owns the curve until both animations end; the caller's pointer
  // need only be valid during this call.
  if (curve) chosen = *curve;
  RunMoveTo(position, size, duration, std::move(chosen));
}

engine::async::Task<void> SelectionIndicatorController::RunMoveTo(
    engine::Vec2 position, engine::Vec2 size, std::optional<float> duration,
    std::optional<engine::AnimationCurve> curve) {
  GetObject().SetActive(true);
  Vector3PropertyAnimator* positionAnimator = PositionAnimator.Get();
  Vector2PropertyAnimator* sizeAnimator = SizeAnimator.Get();
  if (!positionAnimator || !sizeAnimator)
    throw std::logic_error("the selection indicator " + GetObject().Name() +
                           " has no position or size animator");
  // Read before the flag is cleared, because the branch below depends on the state before this
  // move.
  const bool wasClosed = _isClosed;
  _isClosed = false;
  std::vector<engine::async::Task<void>> motions;
  const engine::Vec3 target{position.x, position.y, 0};
  if (wasClosed) {
    // From nothing: appear on the element and grow.
    positionAnimator->SetValue(target);
    sizeAnimator->SetValue({0, 0});
  } else {
    motions.push_back(positionAnimator->StartAnimation(target, duration, curve ? &*curve : nullptr));
  }
  motions.push_back(sizeAnimator->StartAnimation(size));
  engine::async::Task<void> both = engine::async::WhenAll(std::move(motions));
  co_await both;
}

engine::async::Task<void> SelectionIndicatorController::Close() {
  _isClosed = true;
  if (Vector2PropertyAnimator* sizeAnimator = SizeAnimator.Get()) {
    // The controller can be destroyed while the shrink is awaited, so this reference is tested
    // before a member is touched again.
    engine::Ref<SelectionIndicatorController> self(this);
    engine::async::Task<void> shrink = sizeAnimator->StartAnimation(engine::Vec2{0, 0});
    co_await shrink;
    if (!self) co_return;
  }
  if (_isClosed) GetObject().SetActive(false);
}

}  // namespace brelvin
