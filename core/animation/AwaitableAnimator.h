#pragma once

#include "core/animation/IHasAnimation.h"
#include "engine/async/Task.h"
#include "engine/scene/Component.h"

#include <string_view>

namespace engine {
class Animator;
}

namespace brelvin {

// Starts a state of the animator on this object and gives a task that completes when that animation reports
// its end (through an OnExitBehaviour on the state). It holds one live task at a time: a task handed out
// before a newer PlayAsync or SetIntAsync is never completed by it.
class AwaitableAnimator : public engine::Component, public IHasAnimation {
 public:
  void Play(std::string_view name);
  engine::async::Task<bool> PlayAsync(std::string_view name);
  engine::async::Task<bool> SetIntAsync(std::string_view name, int value);
  void RaiseAnimationEndedEvent() override;

 private:
  engine::Animator* EnabledAnimator();

  engine::async::TaskCompletionSource<bool> _animationCompletionSource;
  // The animator leaves the previous state at once when another is played; that exit is the end of the
  // state being replaced, not of the one just asked for, so it must not complete the new task.
  bool _switchingState = false;
};

}  // namespace brelvin
