#pragma once

#include "engine/scene/Math.h"

namespace brelvin {

// The device's screen, in pixels: the current platform's, or 0 x 0 when none is running.
struct ScreenUtil {
  static engine::Vec2 Size();
  static engine::Rect SafeArea();
};

}  // namespace brelvin
