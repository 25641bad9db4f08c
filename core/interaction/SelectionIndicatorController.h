#pragma once

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/animation/Vector3PropertyAnimator.h"
#include "core/interaction/ControllerBase.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/async/Task.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <optional>

namespace brelvin {

// The shared selection frame. Closed, it is inactive; MoveTo grows it onto an element from nothing, or,
// when already open, glides and resizes it there; Close shrinks it away and deactivates it unless a MoveTo
// came in between.
class SelectionIndicatorController : public ControllerBase<> {
 public:
  // Animates the indicator's world position, and its size.
  engine::Ref<Vector3PropertyAnimator> PositionAnimator;
  engine::Ref<Vector2PropertyAnimator> SizeAnimator;

  // Starts the move and returns at once; absent duration and curve are the animator's own. A failure is
  // logged and goes no further.
  void MoveTo(engine::Vec2 position, engine::Vec2 size, std::optional<float> duration = std::nullopt,
              const engine::AnimationCurve* curve = nullptr);
  engine::async::Task<void> Close();
  bool IsClosed() const { return _isClosed; }

 private:
  engine::async::Task<void> RunMoveTo(engine::Vec2 position, engine::Vec2 size, std::optional<float> duration,
                                      std::optional<engine::AnimationCurve> curve);

  bool _isClosed = true;
};

}  // namespace brelvin
