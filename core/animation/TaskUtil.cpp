/*
 * Starts a delay through a local DelayTask and returns its task, which outlives it.
 */
#include "core/animation/TaskUtil.h"

#include "core/animation/DelayTask.h"

namespace brelvin {

engine::async::Task<bool> TaskUtil::Delay(double seconds, engine::Component& behaviour) {
  DelayTask delay(behaviour);
  delay.Exec(static_cast<float>(seconds));
  return delay.Task();
}

}  // namespace brelvin
