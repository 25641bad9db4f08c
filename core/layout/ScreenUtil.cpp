#include "core/layout/ScreenUtil.h"

#include "engine/platform/Platform.h"

namespace brelvin {

engine::Vec2 ScreenUtil::Size() {
  if (!engine::Platform::HasCurrent()) return {0, 0};
  const auto size = engine::Platform::Current().GetScreenSize();
  return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

engine::Rect ScreenUtil::SafeArea() {
  if (!engine::Platform::HasCurrent()) return {};
  return engine::Platform::Current().SafeArea();
}

}  // namespace brelvin
