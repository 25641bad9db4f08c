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
// its end (through an OnExitBehaviour on the state; a state cut short by another Play reports nothing, so
// the exit of the state being replaced never completes the new task). It holds one live task at a time: a
// task handed out before a newer PlayAsync or SetIntAsync is never completed by it.
class AwaitableAnimator : public engine::Component, public IHasAnimation {
 public:
  void Play(std::string_view name);
  engine::async::Task<bool> PlayAsync(std::string_view name);
  engine::async::Task<bool> SetIntAsync(std::string_view name, int value);
  void RaiseAnimationEndedEvent() override;

 private:
  engine::Animator* EnabledAnimator();

  engine::async::TaskCompletionSource<bool> _animationCompletionSource;
};

}  // namespace brelvin
