#pragma once

#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"
#include "engine/scene/Math.h"
#include "engine/ui/Affine2D.h"

#include <memory>
#include <string>

struct SDL_FRect;
struct SDL_Rect;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {
class AppContext;
class Image;
class Object;
class Scene;
class Text;
}  // namespace engine

namespace engine::render {

// Draws the UI with SDL_Renderer: every active root canvas in root order, each subtree in tree order (a
// parent before its children, later siblings on top). Images draw their sprite rasterised at the drawn size,
// or their colour when they have no sprite; texts draw with the app's font. Colours are multiplied by the
// canvas groups above, rect masks clip.
//
// Building one installs the font metrics that texts use for layout, so it must exist before the first
// layout pass whose sizes matter. A missing font is a FontMissingError from the constructor.
class SceneRenderer {
 public:
  // Becomes the current renderer of `context` (and its text measurer) while it lives.
  SceneRenderer(AppContext& context, SDL_Renderer* renderer, std::string fontFamily = FontLibrary::kFamily);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // The latest renderer alive of `context` (the app's), for components that draw part of the scene
  // off-screen; nullptr when there is none.
  static SceneRenderer* Current(const AppContext& context);

  Color ClearColor() const { return _clear; }
  void SetClearColor(Color color) { _clear = color; }

  // Clears the renderer's current target (`size` pixels) and draws the scene into it.
  void Render(const Scene& scene, ScreenSize size);
  // Draws `root` and what is below it, whether or not it is a canvas, over what the target holds.
  void RenderSubtree(const Object& root, ScreenSize size);

  // Off-screen: draws into an image of `size` pixels and reads it back; the renderer's target is left as
  // it was. An empty Bitmap when the renderer cannot draw off-screen.
  Bitmap RenderToBitmap(const Scene& scene, ScreenSize size);
  Bitmap RenderToBitmap(const Object& root, ScreenSize size, bool clear = true);
  // Reads the renderer's current target.
  Bitmap ReadPixels(ScreenSize size) const;

  // The renderer lost its textures (device reset): start the caches over.
  void ResetCaches();
  SpriteCache& Sprites() { return _sprites; }
  TextCache& Texts() { return _texts; }
  FontLibrary& Fonts() { return _fonts; }

  struct FrameStats {
    int images = 0;
    int texts = 0;
  };
  const FrameStats& LastFrame() const { return _stats; }

 private:
  struct Quad {
    Rect local;           // in the object's own space
    Rect uv{0, 0, 1, 1};  // part of the texture
  };
  void Begin(ScreenSize size);
  void ClearIfPending();
  void End();
  void DrawTree(const Object& object, float alpha);
  void DrawImage(const Image& image, float alpha);
  void DrawText(const Text& text, float alpha);
  void DrawTexture(SDL_Texture* texture, int texW, int texH, const Quad& quad, const Affine2D& m,
                   Color color);
  // Cuts a destination far larger than the target down to the texels that reach it; false: nothing to draw.
  bool ClipToTarget(SDL_Rect& src, SDL_FRect& dst) const;
  void DrawSolid(const Rect& local, const Affine2D& m, Color color);
  Bitmap RenderOffscreen(ScreenSize size, bool clear, const Scene* scene, const Object* root);
  SDL_Texture* OffscreenTarget(ScreenSize size);

  AppContext* _context;
  SDL_Renderer* _renderer;
  FontLibrary _fonts;
  SpriteCache _sprites;
  TextCache _texts;
  Color _clear{0, 0, 0, 1};
  float _height = 0;  // of the target being drawn, to turn the world's bottom-left origin into SDL's top-left
  float _width = 0;
  bool _clearPending = false;
  struct Clip {
    bool active = false;
    Rect world{};
  };
  Clip _clip;
  FrameStats _stats;
  SDL_Texture* _offscreen = nullptr;
  ScreenSize _offscreenSize{};
};

}  // namespace engine::render
