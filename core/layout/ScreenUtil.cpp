/*
 * Both calls ask the context's platform anew and cache nothing here; HasPlatform is checked first,
 * so a context without one yields a zero size or default rectangle.
 */
#include "core/layout/ScreenUtil.h"

#include "engine/AppContext.h"
#include "engine/platform/Platform.h"

namespace brelvin {

engine::Vec2 ScreenUtil::Size(const engine::AppContext& context) {
  if (!context.HasPlatform()) return {0, 0};
  const auto size = context.Platform().GetScreenSize();
  return {static_cast<float>(size.width), static_cast<float>(size.height)};
}

engine::Rect ScreenUtil::SafeArea(const engine::AppContext& context) {
  if (!context.HasPlatform()) return {};
  return context.Platform().SafeArea();
}

}  // namespace brelvin
