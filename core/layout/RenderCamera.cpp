/*
 * Draws a canvas, or one object in its place, to a bitmap through the context's current renderer.
 */
#include "core/layout/RenderCamera.h"

#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace brelvin {

engine::ScreenSize RenderCamera::ImageSize() const {
  if (TargetSize) return *TargetSize;
  const engine::Canvas* canvas = TargetCanvas.Get();
  if (!canvas) return {};
  const engine::Vec2 size = canvas->ScreenSize();
  // Rounds to the nearest pixel: 1079.6 gives 1080, where a plain cast would give 1079.
  return {static_cast<int>(std::lround(size.x)), static_cast<int>(std::lround(size.y))};
}

engine::render::Bitmap RenderCamera::RenderTargetTexture() const {
  const engine::Canvas* canvas = TargetCanvas.Get();
  if (!canvas) {
    engine::Log::Error("{} has no canvas to draw", Name());
    return {};
  }
  engine::render::SceneRenderer* renderer = engine::render::SceneRenderer::Current(Context());
  if (!renderer) {
    engine::Log::Error("{} cannot draw: no renderer", Name());
    return {};
  }
  // The renderer outlives this call, so its clear colour is kept here and put back after the draw;
  // otherwise Background would stay set for later draws.
  const engine::Color clear = renderer->ClearColor();
  if (Background) renderer->SetClearColor(*Background);
  const engine::Object* root = TargetRoot.Get();
  // TargetRoot changes only what is drawn: the size still comes from TargetSize or the canvas.
  engine::render::Bitmap image = renderer->RenderToBitmap(root ? *root : canvas->GetObject(), ImageSize());
  renderer->SetClearColor(clear);
  return image;
}

}  // namespace brelvin
