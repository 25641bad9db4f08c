/*
 * Starts animator states and hands out a task that stays pending until RaiseAnimationEndedEvent
 * completes it with true. Both async methods replace the shared completion source before they
 * touch the animator, so an end raised during the call already reaches the new task.
 */
#include "core/animation/AwaitableAnimator.h"

#include "engine/anim/Animator.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"

namespace brelvin {

engine::Animator* AwaitableAnimator::EnabledAnimator() {
  auto* animator = GetComponent<engine::Animator>();
  if (!animator) {
    engine::Log::Warning("No animator on {} to play an animation with", Name());
    return nullptr;
  }
  animator->SetEnabled(true);
  return animator;
}

void AwaitableAnimator::Play(std::string_view name) {
  if (auto* animator = EnabledAnimator()) animator->Play(name);
}

engine::async::Task<bool> AwaitableAnimator::PlayAsync(std::string_view name) {
  _animationCompletionSource = engine::async::TaskCompletionSource<bool>();
  auto task = _animationCompletionSource.GetTask();
  // With no animator on the object a warning is logged, nothing plays, and the returned task stays
  // pending until an end is raised.
  if (auto* animator = EnabledAnimator()) animator->Play(name);
  return task;
}

engine::async::Task<bool> AwaitableAnimator::SetIntAsync(std::string_view name, int value) {
  _animationCompletionSource = engine::async::TaskCompletionSource<bool>();
  auto task = _animationCompletionSource.GetTask();
  // Leaving a state because of the parameter is a transition: the end being awaited.
  if (auto* animator = EnabledAnimator()) animator->SetInteger(name, value);
  return task;
}

void AwaitableAnimator::RaiseAnimationEndedEvent() {
  _animationCompletionSource.TrySetResult(true);
}

}  // namespace brelvin
