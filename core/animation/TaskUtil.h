#pragma once

#include "engine/async/Task.h"

namespace engine {
class Component;
}

namespace brelvin {

struct TaskUtil {
  // Completes after `seconds` of game time on `behaviour`'s frame loop; never, if the behaviour is
  // deactivated or destroyed first.
  static engine::async::Task<bool> Delay(double seconds, engine::Component& behaviour);
};

}  // namespace brelvin
