#pragma once

#include "engine/scene/Math.h"

namespace engine {
class AppContext;
}

namespace brelvin {

// The device's screen, in pixels: the platform's of the app `context` belongs to, or 0 x 0 when it runs
// without one.
struct ScreenUtil {
  static engine::Vec2 Size(const engine::AppContext& context);
  static engine::Rect SafeArea(const engine::AppContext& context);
};

}  // namespace brelvin
