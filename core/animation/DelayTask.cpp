/*
 * Runs the wait as a coroutine with its own copies of the reference and the completion source, so
 * the DelayTask may go first.
 */
#include "core/animation/DelayTask.h"

namespace brelvin {

namespace {
engine::async::Task<void> WaitThenComplete(engine::Ref<engine::Component> behaviour, float sec,
                                           engine::async::TaskCompletionSource<bool> completion) {
  engine::Component* owner = behaviour.Get();
  // A missing or dying owner leaves the task pending.
  if (!owner || owner->IsDestroying()) co_return;
  co_await engine::async::Delay(*owner, sec);
  completion.TrySetResult(true);
}
}  // namespace

void DelayTask::Exec(float sec) {
  WaitThenComplete(_behaviour, sec, _taskCompletionSource);
}

}  // namespace brelvin
