#pragma once

#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/FrameSnapshot.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/TextCache.h"
#include "engine/scene/Math.h"
#include "engine/ui/Affine2D.h"

#include "engine/scene/Scene.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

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
// layout pass whose sizes matter. A missing font is a FontMissingError from the constructor (with the fonts
// found ahead, from the first call that needs one).
class SceneRenderer {
 public:
  // Becomes the current renderer of `context` (and its text measurer) while it lives.
  // With a cache folder, rasterised sprites and the fonts' files are kept there for the next start.
  // `fontFinding` Ahead finds the fonts while the caller goes on (see FontLibrary): a missing font is then
  // thrown by the first call that needs one (Fonts().WaitForFaces() asks at once).
  SceneRenderer(AppContext& context, SDL_Renderer* renderer, FontLibrary::Families fonts = {},
                std::optional<std::filesystem::path> cacheFolder = std::nullopt,
                FontLibrary::Finding fontFinding = FontLibrary::Finding::Here);
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  // The latest renderer alive of `context` (the app's), for components that draw part of the scene
  // off-screen; nullptr when there is none.
  static SceneRenderer* Current(const AppContext& context);

  Color ClearColor() const { return _clear; }
  void SetClearColor(Color color);

  // Clears the renderer's current target (`size` pixels) and draws the scene into it.
  void Render(const Scene& scene, ScreenSize size);
  // The frame for the screen: draws into a kept copy of the last frame only the rectangles that what
  // changed since then (Scene::TakeChanges) covered and covers now, clipped to them, then copies that frame
  // to the current target (the software renderer's target keeps its frame itself: it is drawn into).
  // Everything is drawn again when most of the screen changed, when the size, the scene or the clear colour
  // changed, and when the scene says anything may have changed.
  void RenderFrame(Scene& scene, ScreenSize size);
  // The kept frame as RenderFrame last left it (empty before the first one).
  Bitmap ReadFrame();
  // With a cache folder, the first frame RenderFrame draws is taken from the frame snapshot kept there when
  // that snapshot's key is the frame's own (see FrameSnapshot); KeepSnapshot keeps the frame RenderFrame last
  // drew of `scene` at `size` for the next start (nothing when it is not the scene's current picture, or is
  // kept already). Whether the last frame came from the snapshot.
  void KeepSnapshot(const Scene& scene, ScreenSize size);
  bool LastFrameFromSnapshot() const { return _fromSnapshot; }
  // The key of what `scene` draws at `size` now, as the snapshot is keyed: equal for equal pictures.
  FrameSnapshot::Key SnapshotKey(const Scene& scene, ScreenSize size);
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

  // Pixels [x0, x1) x [y0, y1), top-left origin.
  struct Box {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    bool Empty() const { return x1 <= x0 || y1 <= y0; }
    std::int64_t Area() const { return Empty() ? 0 : std::int64_t{x1 - x0} * (y1 - y0); }
  };

  struct FrameStats {
    int images = 0;
    int texts = 0;
    // Of RenderFrame: whether everything was drawn, and how many pixels were drawn again.
    bool full = true;
    std::int64_t pixels = 0;
  };
  const FrameStats& LastFrame() const { return _stats; }

 private:
  struct Quad {
    Rect local;           // in the object's own space
    Rect uv{0, 0, 1, 1};  // part of the texture
  };
  // What an object covered when last drawn: its own graphic, and it with everything below it.
  struct Record {
    Box own;
    Box tree;
    std::uint64_t stamp = 0;
  };
  // Hash: the graphics' inputs are mixed into the snapshot key instead of being drawn.
  enum class Mode { Draw, Measure, Hash };

  void Begin(ScreenSize size);
  void ClearIfPending();
  void End();
  Box DrawTree(const Object& object, float alpha);
  void PrefetchTree(const Object& object, float alpha);
  void PrefetchTexts(const Object& object, float alpha);
  // The picture of a text as DrawText draws it, made if need be; nullptr when it draws nothing.
  const TextCache::Entry* TextFor(const Text& text, float alpha);
  void MeasureChanged(const Object& object);
  void Forget(const Object& object);
  void ApplyClip();
  void SetDrawn(Box box);
  bool Skipped() const;
  void MergeRegion();
  // Puts the snapshot on the target when its frame key is this frame's, with its records, and measures
  // what differs from it into _region; false when there is none to use.
  bool ShowSnapshot(const Scene& scene, ScreenSize size);
  // Draws _region again (what changed) when it is small enough; false when a full frame is cheaper.
  bool DrawRegion(const Scene& scene, ScreenSize size);
  // Walks the scene as it would be drawn, hashing instead of drawing: each object's hash into _hashed.
  FrameSnapshot::Keys SnapshotKeys(const Scene& scene, ScreenSize size);
  void Mix(std::uint64_t value);
  void SceneMix(std::uint64_t value);
  void MixFloat(float value);
  void MixClip();
  void DrawImage(const Image& image, float alpha);
  void DrawText(const Text& text, float alpha);
  // `sprite`: the sprite cache's entry the texture is, which may be drawn stretched from a texture of the
  // drawn size.
  void DrawTexture(SDL_Texture* texture, int texW, int texH, const Quad& quad, const Affine2D& m, Color color,
                   const SpriteCache::Entry* sprite = nullptr);
  // Draws `src` of `texture` at `dst` (its own size), blending all but `solid` (texels that are all opaque),
  // which is copied.
  void DrawSplit(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, const Box& solid);
  // Cuts a destination far larger than the target down to the texels that reach it; false: nothing to draw.
  bool ClipToTarget(SDL_Rect& src, SDL_FRect& dst) const;
  bool CutToTarget(SDL_Rect& src, SDL_FRect& dst, int grid) const;
  // Texels: a cut part of a large stretched sprite is kept for views that move less than this.
  static constexpr int kStretchGrid = 64;
  void DrawSolid(const Rect& local, const Affine2D& m, Color color);
  // An opaque fill is held back until the next draw: when that draw overwrites a part of it (the map's
  // picture over the paper, the paper over a cleared rect), that part is not filled first.
  void HoldFill(const SDL_FRect& rect, Color color);
  void FlushFill();
  // The held fill, but for `covered` (pixels the next draw overwrites whole).
  void FillAround(const Box& covered);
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
  // Everything drawn lands on an opaque frame (a scene over an opaque clear colour): an opaque texture
  // drawn at full opacity then gives the same pixels copied as blended.
  bool _opaqueTarget = false;
  struct Clip {
    bool active = false;
    Rect world{};
  };
  Clip _clip;
  struct HeldFill {
    bool held = false;
    float x = 0, y = 0, w = 0, h = 0;
    Color color;
  };
  HeldFill _held;
  FrameStats _stats;
  SDL_Texture* _offscreen = nullptr;
  ScreenSize _offscreenSize{};

  // --- the kept frame and what each object covers in it
  SDL_Texture* _frame = nullptr;
  // With the software renderer, the target itself keeps the frame: which target, and whether it does.
  bool _kept = false;
  SDL_Texture* _keptTarget = nullptr;
  ScreenSize _frameSize{};
  const Scene* _frameScene = nullptr;
  // The scene and size whose sprites were last asked ahead.
  const Scene* _prefetchedScene = nullptr;
  ScreenSize _prefetchedSize{};
  bool _forceFull = true;
  Mode _mode = Mode::Draw;
  bool _recordAll = false;  // a full frame: remember what every object covers
  bool _partial = false;    // drawing only inside _damage
  Box _damage;
  Box _maskBox;  // the rect masks' clip, in pixels, when _clip is active
  Box _drawn;    // what the last graphic drawn (or measured) covers
  std::uint64_t _measureStamp = 0;
  std::unordered_map<int, Record> _records;
  std::vector<Box> _region;
  std::vector<const Object*> _chain;
  Scene::Changes _changes;

  // --- the frame snapshot
  std::unique_ptr<FrameSnapshot> _snapshot;
  bool _snapshotTried = false;
  bool _fromSnapshot = false;
  std::uint64_t _hashA = 0, _hashB = 0;  // of the object being hashed
  std::uint64_t _sceneA = 0, _sceneB = 0;
  struct Hashed {
    const Object* object;
    std::uint64_t hash;
  };
  std::unordered_map<int, Hashed> _hashed;
  int _hashPrevious = -1;  // the sibling drawn before the object being hashed
  // The keys of the start's first frame, when it came from the snapshot, and the pixels it drew over it.
  std::optional<FrameSnapshot::Keys> _startKeys;
  std::int64_t _startRedrawn = 0;
  bool _keptDamaged = false;      // the kept entry failed its checks
  bool _drawnSinceStart = false;  // a frame after the start's first one drew anything
};

}  // namespace engine::render
