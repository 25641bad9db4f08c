#pragma once

#include "engine/async/Task.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace brelvin {

// A wait on one component's frame loop. If that component is deactivated or destroyed before the time is up,
// the wait stops with it and the task never completes: a panel that went away does not finish its sequence.
class DelayTask {
 public:
  explicit DelayTask(engine::Component& behaviour) : _behaviour(&behaviour) {}

  void Exec(float sec);
  engine::async::Task<bool> Task() const { return _taskCompletionSource.GetTask(); }

 private:
  engine::async::TaskCompletionSource<bool> _taskCompletionSource;
  engine::Ref<engine::Component> _behaviour;
};

}  // namespace brelvin
