#include "core/animation/OnExitBehaviour.h"

#include "core/animation/IHasAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Object.h"

namespace brelvin {

void OnExitBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorState& /*state*/,
                                  engine::StateExitReason /*reason*/) {
  if (auto* listener = animator.GetObject().GetComponent<IHasAnimation>()) listener->RaiseAnimationEndedEvent();
}

}  // namespace brelvin
