#pragma once

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/ControllerBase.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace brelvin {

// A button of the menu that slides out as the menu opens and back as it closes.
class MenuItemController : public ControllerBase<> {
 public:
  engine::Vec2 InitialPosition{0, 0};
  engine::Vec2 TargetPosition{0, 0};
  engine::Vec2 InitialSize{0, 0};
  engine::Vec2 TargetSize{0, 0};
  engine::Ref<Vector2PropertyAnimator> SizeAnimator;
  engine::Ref<Vector2PropertyAnimator> PositionAnimator;

  void Expand() { AnimateTo(TargetPosition, TargetSize); }
  void Shrink() { AnimateTo(InitialPosition, InitialSize); }

 private:
  void AnimateTo(engine::Vec2 position, engine::Vec2 size) {
    if (auto* p = PositionAnimator.Get()) p->StartAnimation(position);
    if (auto* s = SizeAnimator.Get()) s->StartAnimation(size);
  }
};

}  // namespace brelvin
