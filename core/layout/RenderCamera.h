#pragma once

#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <optional>

namespace engine {
class Canvas;
}

namespace brelvin {

// Draws one canvas into an image instead of the screen: the picture of the sheet that gets shared. The
// canvas is drawn as the frame left it (layout included), so a caller that has just activated it waits for
// the end of a frame first.
class RenderCamera : public engine::Component {
 public:
  engine::Ref<engine::Canvas> TargetCanvas;
  // Only this part of the canvas is drawn (the sheet without the bars, menus and popups around it), where
  // the canvas lays it out; the whole canvas when not set.
  engine::Ref<engine::Object> TargetRoot;
  // What the image shows where nothing is drawn; the renderer's own clear colour when not set.
  std::optional<engine::Color> Background;
  // The image's size in pixels; the canvas's screen size when not set.
  std::optional<engine::ScreenSize> TargetSize;

  // Draws the canvas now and gives the image; empty when there is no canvas, no renderer, or the renderer
  // cannot draw off-screen.
  engine::render::Bitmap RenderTargetTexture() const;
  engine::ScreenSize ImageSize() const;
};

}  // namespace brelvin
