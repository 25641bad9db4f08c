#include "core/animation/OnExitBehaviour.h"

#include "core/animation/IHasAnimation.h"
#include "engine/anim/Animator.h"
#include "engine/scene/Object.h"

namespace brelvin {

void OnExitBehaviour::OnStateExit(engine::Animator& animator, const engine::AnimatorState& /*state*/,
                                  engine::StateExitReason reason) {
  // A state cut short (another state played, the machine stopped or given a new controller) did not end:
  // whoever awaits it is told only when a state runs out or a transition moves the machine on.
  if (reason == engine::StateExitReason::Interrupted) return;
  if (auto* listener = animator.GetObject().GetComponent<IHasAnimation>())
    listener->RaiseAnimationEndedEvent();
}

}  // namespace brelvin
