#pragma once

#include "engine/anim/IStateExitBehaviour.h"

namespace brelvin {

// Attached to the animation states whose end a caller awaits: when the machine leaves such a state, the
// IHasAnimation component of the animator's object hears of it, unless the state was cut short.
class OnExitBehaviour : public engine::IStateExitBehaviour {
 public:
  void OnStateExit(engine::Animator& animator, const engine::AnimatorState& state,
                   engine::StateExitReason reason) override;
};

}  // namespace brelvin
