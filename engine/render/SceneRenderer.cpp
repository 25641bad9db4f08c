#include "engine/render/SceneRenderer.h"

#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/TtfLibrary.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL.h>
#include <link.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <string_view>
#include <vector>

namespace engine::render {
namespace {

using Box = SceneRenderer::Box;

Uint8 Channel(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

SDL_Color ToSdl(Color c) {
  return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)};
}

float ScaleX(const Affine2D& m) {
  return std::hypot(m.a, m.b);
}
float ScaleY(const Affine2D& m) {
  return std::hypot(m.c, m.d);
}
bool AxisAligned(const Affine2D& m) {
  return m.b == 0 && m.c == 0 && m.a > 0 && m.d > 0;
}

Rect Intersect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool Overlaps(const Box& a, const Box& b) {
  return !a.Empty() && !b.Empty() && a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1;
}
Box Union(const Box& a, const Box& b) {
  if (a.Empty()) return b;
  if (b.Empty()) return a;
  return {std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1)};
}
Box IntersectBox(const Box& a, const Box& b) {
  return {std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1)};
}
// The clip a rect mask sets, as SDL gets it.
Box MaskBox(const Rect& area, float height) {
  const int x = static_cast<int>(std::floor(area.x)), y = static_cast<int>(std::floor(height - area.yMax()));
  return {x, y, x + static_cast<int>(std::ceil(area.width)), y + static_cast<int>(std::ceil(area.height))};
}
// Every pixel a draw into the top-left float rect [x0, x1) x [y0, y1) may touch, with a pixel to spare for
// the renderer's rounding and filtering.
Box Around(float x0, float y0, float x1, float y1) {
  return {static_cast<int>(std::floor(x0)) - 1, static_cast<int>(std::floor(y0)) - 1,
          static_cast<int>(std::ceil(x1)) + 1, static_cast<int>(std::ceil(y1)) + 1};
}

Box VertexBounds(const SDL_Vertex (&v)[4]) {
  float x0 = v[0].position.x, x1 = x0, y0 = v[0].position.y, y1 = y0;
  for (const SDL_Vertex& p : v) {
    x0 = std::min(x0, p.position.x);
    x1 = std::max(x1, p.position.x);
    y0 = std::min(y0, p.position.y);
    y1 = std::max(y1, p.position.y);
  }
  return Around(x0, y0, x1, y1);
}

// The pixel size the text is rasterised at, and the wrapping width, from the object's world scale.
TextStyle StyleFor(const Text& text, const RectTransform& rt, float scaleX, float scaleY) {
  TextStyle style;
  style.pixelSize = static_cast<int>(std::lround(text.FontSize() * scaleY));
  style.bold = text.Bold();
  style.font = text.Font();
  style.wrapWidth = text.Wrap() ? std::max(1, static_cast<int>(std::lround(rt.GetRect().width * scaleX))) : 0;
  style.lineSpacing = text.LineSpacing();
  style.align = text.GetHorizontalAlignment();
  return style;
}

// Rects partly outside the frame or overlapping by less than this many pixels are merged anyway when
// their union costs little more: each rect is a walk of the scene.
constexpr std::size_t kMaxRegionRects = 8;
// Past this many changed rects, they are folded into strips before being merged pair by pair.
constexpr std::size_t kStripFolding = 32;
// Past this share of the screen, one full frame is cheaper than clipped walks.
constexpr double kFullFrameShare = 0.5;
// A start that redrew at most this share of the snapshot it took, and ends on the frame it started with,
// leaves the snapshot as it is.
constexpr double kKeepAgainShare = 0.1;

// Bump when what a frame's pixels depend on changes in a way the key below does not see.
constexpr std::uint64_t kSnapshotVersion = 1;

std::uint64_t FileIdentity(const char* path) {
  struct stat st {};
  if (!path || ::stat(path, &st) != 0) return 0;
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const std::uint64_t v : {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
                                std::uint64_t(st.st_mtim.tv_sec), std::uint64_t(st.st_mtim.tv_nsec)})
    h = (h ^ v) * 0x100000001B3ULL;
  return h;
}

std::uint64_t BytesHash(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ULL;
  return h ^ bytes.size();
}

// The program and every library it was started with, as files on disk: another build of either may draw
// other pixels from the same scene. Taken as the program loads, before any library is opened on first use
// (SDL_image, SDL_ttf and theirs, ICU, fontconfig): which of those a run has opened by its first frame
// depends on what it drew, and must not make two runs of one program differ. The ones that draw are named
// by their own files below, opened or not.
std::uint64_t StartIdentity() {
  // The link's target rather than the link: under a profiler (valgrind) the link is the profiler's.
  char exe[4096] = {};
  const ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::uint64_t h = (n > 0 ? FileIdentity(exe) ^ BytesHash(exe) : 0) ^ kSnapshotVersion;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* data) {
        auto& sum = *static_cast<std::uint64_t*>(data);
        // The kernel's own page has no file; a profiler's preloaded hooks (valgrind's) draw nothing.
        const std::string_view name = info->dlpi_name ? info->dlpi_name : "";
        const std::uint64_t file = name.empty() ? 0 : FileIdentity(info->dlpi_name);
        if (file != 0 && name.find("/vgpreload_") == std::string_view::npos)
          sum = (sum ^ file ^ BytesHash(name)) * 0x9E3779B97F4A7C15ULL;
        return 0;
      },
      &h);
  return h;
}

const std::uint64_t g_startIdentity = StartIdentity();

// Looked at once a run.
std::uint64_t ProgramIdentity() {
  static const std::uint64_t identity = [] {
    // Opened on first use, so perhaps not loaded yet: the sprites' pixels are SDL_image's, the text's
    // SDL_ttf's.
    return (g_startIdentity ^ (std::uint64_t{ImageLibrary::Identity()} << 17)) * 0x9E3779B97F4A7C15ULL ^
           TtfLibrary::Identity();
  }();
  return identity;
}

// What the fonts' thread does once they are found (see FontLibrary).
std::function<void()> LibrariesAfterFonts(const std::optional<std::filesystem::path>& cacheFolder,
                                          FontLibrary::Finding fontFinding) {
  // A first start opens fontconfig for its fonts, and SDL_image for its sprites and SDL_ttf for its texts
  // (nothing is kept to show instead), each with the libraries it brings. Opened on threads of their own at
  // once they only take turns at the dynamic loader, and the fonts, which the start needs first, come as late
  // as all of them: SDL_ttf and SDL_image are opened after them, on their thread.
  if (fontFinding != FontLibrary::Finding::Ahead || !cacheFolder || ImageLibrary::IsOpen() ||
      !SpriteCache::RasterisesEverything(*cacheFolder))
    return {};
  return [] {
    TtfLibrary::Open();
    ImageLibrary::Open();
  };
}

}  // namespace

SceneRenderer* SceneRenderer::Current(const AppContext& context) {
  return context.CurrentRenderer();
}

SceneRenderer::SceneRenderer(AppContext& context, SDL_Renderer* renderer, FontLibrary::Families fonts,
                             std::optional<std::filesystem::path> cacheFolder,
                             FontLibrary::Finding fontFinding)
    : _context(&context),
      _renderer(renderer),
      _fonts(std::move(fonts), cacheFolder, fontFinding, LibrariesAfterFonts(cacheFolder, fontFinding)),
      _sprites(renderer),
      _texts(renderer, _fonts) {
  if (cacheFolder) {
    _sprites.UseDiskCache(*cacheFolder, fontFinding != FontLibrary::Finding::Ahead);
    _snapshot = std::make_unique<FrameSnapshot>(*cacheFolder);
  }
  // Layout measures texts at one pixel per canvas unit; drawing uses the same line breaking at the real size.
  context.SetTextMeasurer(
      [this](std::string_view text, float fontSize, bool bold, float wrapWidth, TextFont font) {
        TextStyle style;
        style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
        style.bold = bold;
        style.font = font;
        style.wrapWidth = wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth))) : 0;
        return _texts.Measure(text, style);
      });
  context.AddRenderer(*this);
}

SceneRenderer::~SceneRenderer() {
  _context->RemoveRenderer(*this);
  _context->SetTextMeasurer(nullptr);
  if (_offscreen) SDL_DestroyTexture(_offscreen);
  if (_frame) SDL_DestroyTexture(_frame);
}

void SceneRenderer::ResetCaches() {
  _sprites.Clear();
  _texts.Clear();
  if (_offscreen) SDL_DestroyTexture(_offscreen);
  _offscreen = nullptr;
  _offscreenSize = {};
  if (_frame) SDL_DestroyTexture(_frame);
  _frame = nullptr;
  _frameSize = {};
  _kept = false;
  _keptTarget = nullptr;
  _forceFull = true;
}

void SceneRenderer::SetClearColor(Color color) {
  if (_clear == color) return;
  _clear = color;
  _forceFull = true;
}

void SceneRenderer::Begin(ScreenSize size) {
  _height = static_cast<float>(size.height);
  _width = static_cast<float>(size.width);
  _clearPending = false;
  _clip = {};
  _stats = {};
  SDL_RenderSetClipRect(_renderer, nullptr);
}

void SceneRenderer::End() {
  FlushFill();
  SDL_RenderSetClipRect(_renderer, nullptr);
  _sprites.EndFrame();
  _texts.EndFrame();
}

void SceneRenderer::ClearIfPending() {
  if (!_clearPending) return;
  FlushFill();
  _clearPending = false;
  const SDL_Color c = ToSdl(_clear);
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(_renderer);
}

void SceneRenderer::Render(const Scene& scene, ScreenSize size) {
  // A scene new to this size draws many sprites it has never drawn: those it will ask for are made all at
  // once, on worker threads, while it starts drawing.
  if (_prefetchedScene != &scene || !(_prefetchedSize == size)) {
    _prefetchedScene = &scene;
    _prefetchedSize = size;
    for (const auto& root : scene.Roots()) {
      if (!root->ActiveSelf()) continue;
      const Canvas* canvas = root->Rect().GetCanvas();
      if (canvas && canvas->IsActiveAndEnabled()) PrefetchTree(*root, 1.f);
    }
    // While the workers draw, this thread makes the pictures of the texts, which it alone can.
    if (_sprites.StartPrefetched())
      for (const auto& root : scene.Roots()) {
        if (!root->ActiveSelf()) continue;
        const Canvas* canvas = root->Rect().GetCanvas();
        if (canvas && canvas->IsActiveAndEnabled()) PrefetchTexts(*root, 1.f);
      }
  }
  Begin(size);
  _opaqueTarget = _clear.a >= 1;
  // Cleared lazily: when the first thing drawn is an opaque fill of the whole target (a sheet's paper), the
  // clear would only be painted over, and on the software renderer it costs as much as that fill.
  _clearPending = true;
  for (const auto& root : scene.Roots()) {
    if (!root->ActiveSelf()) continue;
    const Canvas* canvas = root->Rect().GetCanvas();
    // Roots without a canvas hold models and controllers, not pictures.
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    DrawTree(*root, 1.f);
  }
  ClearIfPending();
  End();
  _opaqueTarget = false;
}

void SceneRenderer::RenderSubtree(const Object& root, ScreenSize size) {
  Begin(size);
  if (root.ActiveInHierarchy()) {
    const float alpha = root.Parent() ? CanvasGroup::EffectiveAlpha(*root.Parent()) : 1.f;
    DrawTree(root, alpha);
  }
  End();
}

// The sprites DrawTree would ask for, at the sizes it would ask them (what it would clip away included).
void SceneRenderer::PrefetchTree(const Object& object, float alpha) {
  const RectTransform& rt = object.Rect();
  if (const CanvasGroup* group = rt.GetCanvasGroup(); group && group->IsActiveAndEnabled())
    alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
  if (alpha <= 0) return;
  if (const Graphic* g = rt.GetGraphic(); g && g->IsActiveAndEnabled())
    if (const auto* image = dynamic_cast<const Image*>(g); image && image->DrawColor().a * alpha > 0 &&
                                                           !image->SpriteMissing() &&
                                                           image->GetSprite().IsValid()) {
      const Affine2D& m = rt.LocalToWorld();
      const Rect r = rt.GetRect();
      if (r.width > 0 && r.height > 0)
        _sprites.Prefetch(image->GetSprite(), static_cast<int>(std::lround(r.width * ScaleX(m))),
                          static_cast<int>(std::lround(r.height * ScaleY(m))));
    }
  for (const auto& child : object.Children())
    if (child->ActiveSelf() && !child->IsDestroying()) PrefetchTree(*child, alpha);
}

void SceneRenderer::PrefetchTexts(const Object& object, float alpha) {
  const RectTransform& rt = object.Rect();
  if (const CanvasGroup* group = rt.GetCanvasGroup(); group && group->IsActiveAndEnabled())
    alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
  if (alpha <= 0) return;
  if (const Graphic* g = rt.GetGraphic(); g && g->IsActiveAndEnabled())
    if (const auto* text = dynamic_cast<const Text*>(g)) TextFor(*text, alpha);
  for (const auto& child : object.Children())
    if (child->ActiveSelf() && !child->IsDestroying()) PrefetchTexts(*child, alpha);
}

SceneRenderer::Box SceneRenderer::DrawTree(const Object& object, float alpha) {
  const int id = object.GetInstanceID();
  if (_mode == Mode::Hash) {
    // Each object's own hash: where it stands in the tree (its parent, the sibling drawn before it) and
    // what its graphic draws, mixed in below.
    _hashA = 0x243F6A8885A308D3ULL;
    _hashB = 0x13198A2E03707344ULL;
    Mix(static_cast<std::uint32_t>(id));
    Mix(object.Parent() ? static_cast<std::uint32_t>(object.Parent()->GetInstanceID()) : 0xFFFFFFFFu);
    Mix(static_cast<std::uint32_t>(_hashPrevious));
  } else if (_mode == Mode::Measure) {
    Record& rec = _records[id];
    if (rec.stamp == _measureStamp) return rec.tree;  // reached already from another changed object
    _region.push_back(rec.own);                       // what it covered
    rec = {Box{}, Box{}, _measureStamp};
  } else if (_partial) {
    // Nothing below this object reaches the rect being drawn again.
    auto it = _records.find(id);
    if (it == _records.end() || !Overlaps(it->second.tree, _damage)) return {};
  }
  const RectTransform& rt = object.Rect();
  if (const CanvasGroup* group = rt.GetCanvasGroup(); group && group->IsActiveAndEnabled())
    alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
  // A fully transparent group hides its whole subtree; nothing below it is worth visiting.
  if (alpha <= 0) {
    if (_mode == Mode::Measure)
      for (const auto& child : object.Children()) Forget(*child);
    return {};
  }

  const Clip saved = _clip;
  const Box savedBox = _maskBox;
  if (const RectMask* mask = rt.GetRectMask(); mask && mask->IsActiveAndEnabled()) {
    const Rect area = _clip.active ? Intersect(_clip.world, rt.WorldRect()) : rt.WorldRect();
    const Box box = MaskBox(area, _height);
    if (area.width <= 0 || area.height <= 0 || (_partial && !Overlaps(box, _damage))) {
      if (_mode == Mode::Measure)
        for (const auto& child : object.Children()) Forget(*child);
      return {};
    }
    _clip = {true, area};
    _maskBox = box;
    ApplyClip();
  }

  Box own{};
  if (const Graphic* g = rt.GetGraphic(); g && g->IsActiveAndEnabled()) {
    _drawn = {};
    if (const auto* image = dynamic_cast<const Image*>(g))
      DrawImage(*image, alpha);
    else if (const auto* text = dynamic_cast<const Text*>(g))
      DrawText(*text, alpha);
    own = _drawn;
  }
  if (_mode == Mode::Hash) {
    const std::uint64_t hash = _hashA ^ (_hashB * 0xD6E8FEB86659FD93ULL);
    _hashed[id] = {&object, hash};
    SceneMix(hash);
  }
  Box tree = own;
  int previous = -1;
  for (const auto& child : object.Children()) {
    if (child->ActiveSelf() && !child->IsDestroying()) {
      if (_mode == Mode::Hash) _hashPrevious = previous;
      tree = Union(tree, DrawTree(*child, alpha));
      previous = child->GetInstanceID();
    } else if (_mode == Mode::Measure) {
      Forget(*child);
    }
  }

  if (_mode == Mode::Hash) SceneMix(0xE0D00000000ULL ^ static_cast<std::uint32_t>(id));
  if (saved.active != _clip.active || !(saved.world == _clip.world)) {
    _clip = saved;
    _maskBox = savedBox;
    ApplyClip();
  }
  if (_mode == Mode::Measure) {
    Record& rec = _records[id];  // references into the map outlive its rehashes
    rec.own = own;
    rec.tree = tree;
    _region.push_back(own);  // what it covers now
  } else if (_recordAll) {
    _records[id] = {own, tree, 0};
  }
  return tree;
}

void SceneRenderer::Forget(const Object& object) {
  auto it = _records.find(object.GetInstanceID());
  // Never drawn nor measured: neither is anything below it.
  if (it == _records.end() || it->second.stamp == _measureStamp) return;
  _region.push_back(it->second.own);
  it->second = {Box{}, Box{}, _measureStamp};
  for (const auto& child : object.Children()) Forget(*child);
}

void SceneRenderer::MeasureChanged(const Object& object) {
  // Where the object stands: whether it is drawn at all, and the opacity and clip it inherits.
  _chain.clear();
  for (const Object* o = object.Parent(); o; o = o->Parent()) _chain.push_back(o);
  std::reverse(_chain.begin(), _chain.end());
  const Object& root = _chain.empty() ? object : *_chain.front();
  const Canvas* canvas = root.Rect().GetCanvas();
  bool drawn = canvas && canvas->IsActiveAndEnabled() && object.ActiveSelf() && !object.IsDestroying();
  float alpha = 1;
  _clip = {};
  for (const Object* o : _chain) {
    if (!drawn) break;
    if (!o->ActiveSelf() || o->IsDestroying()) drawn = false;
    const RectTransform& rt = o->Rect();
    if (const CanvasGroup* group = rt.GetCanvasGroup(); group && group->IsActiveAndEnabled())
      alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
    if (alpha <= 0) drawn = false;
    if (const RectMask* mask = rt.GetRectMask(); mask && mask->IsActiveAndEnabled()) {
      const Rect area = _clip.active ? Intersect(_clip.world, rt.WorldRect()) : rt.WorldRect();
      if (area.width <= 0 || area.height <= 0) drawn = false;
      _clip = {true, area};
      _maskBox = MaskBox(area, _height);
    }
  }
  if (!drawn) {
    Forget(object);
    _clip = {};
    return;
  }
  const Box tree = DrawTree(object, alpha);
  _clip = {};
  // The objects above now reach wherever this one does.
  for (const Object* o : _chain) {
    Record& rec = _records[o->GetInstanceID()];
    rec.tree = Union(rec.tree, tree);
  }
}

void SceneRenderer::ApplyClip() {
  if (_mode != Mode::Draw) return;
  FlushFill();
  if (!_partial && !_clip.active) {
    SDL_RenderSetClipRect(_renderer, nullptr);
    return;
  }
  Box box = _partial ? _damage : Box{0, 0, static_cast<int>(_width), static_cast<int>(_height)};
  if (_clip.active) box = _partial ? IntersectBox(box, _maskBox) : _maskBox;
  const SDL_Rect r{box.x0, box.y0, std::max(0, box.x1 - box.x0), std::max(0, box.y1 - box.y0)};
  SDL_RenderSetClipRect(_renderer, &r);
}

void SceneRenderer::SetDrawn(Box box) {
  box = IntersectBox(box, {0, 0, static_cast<int>(std::ceil(_width)), static_cast<int>(std::ceil(_height))});
  if (_clip.active) box = IntersectBox(box, _maskBox);
  _drawn = box;
}

bool SceneRenderer::Skipped() const {
  return _mode == Mode::Measure || _drawn.Empty() || (_partial && !Overlaps(_drawn, _damage));
}

void SceneRenderer::MergeRegion() {
  const Box screen{0, 0, static_cast<int>(_width), static_cast<int>(_height)};
  std::erase_if(_region, [&](Box& b) {
    b = IntersectBox(b, screen);
    return b.Empty();
  });
  // Many changes (a row of houses, a column of boxes): neighbours along a line are folded into strips
  // first, in one pass, so the pairwise merging below starts from a handful of rects.
  if (_region.size() > kStripFolding) {
    std::sort(_region.begin(), _region.end(),
              [](const Box& a, const Box& b) { return a.y0 != b.y0 ? a.y0 < b.y0 : a.x0 < b.x0; });
    std::vector<Box> strips;
    for (const Box& b : _region) {
      bool folded = false;
      for (Box& strip : strips) {
        const Box joined = Union(strip, b);
        // Cheap enough when the union adds no more than the rects themselves cover.
        if (joined.Area() <= 2 * (strip.Area() + b.Area())) {
          strip = joined;
          folded = true;
          break;
        }
      }
      if (!folded) strips.push_back(b);
      if (strips.size() > kStripFolding) {
        Box all = strips.front();
        for (const Box& x : strips) all = Union(all, x);
        strips.assign(1, all);
      }
    }
    _region.swap(strips);
  }
  // Overlapping rects become one, so no pixel is drawn twice.
  for (bool merged = true; merged;) {
    merged = false;
    for (std::size_t i = 0; i < _region.size() && !merged; ++i)
      for (std::size_t j = i + 1; j < _region.size(); ++j)
        if (Overlaps(_region[i], _region[j])) {
          _region[i] = Union(_region[i], _region[j]);
          _region.erase(_region.begin() + static_cast<std::ptrdiff_t>(j));
          merged = true;
          break;
        }
  }
  // Too many: merge the pairs whose union adds the fewest pixels.
  while (_region.size() > kMaxRegionRects) {
    std::size_t bi = 0, bj = 1;
    std::int64_t best = -1;
    for (std::size_t i = 0; i < _region.size(); ++i)
      for (std::size_t j = i + 1; j < _region.size(); ++j) {
        const std::int64_t cost =
            Union(_region[i], _region[j]).Area() - _region[i].Area() - _region[j].Area();
        if (best < 0 || cost < best) {
          best = cost;
          bi = i;
          bj = j;
        }
      }
    _region[bi] = Union(_region[bi], _region[bj]);
    _region.erase(_region.begin() + static_cast<std::ptrdiff_t>(bj));
    // A merge may make rects overlap: fold those in too.
    for (std::size_t j = 0; j < _region.size(); ++j)
      if (j != bi && Overlaps(_region[bi], _region[j])) {
        _region[bi] = Union(_region[bi], _region[j]);
        _region.erase(_region.begin() + static_cast<std::ptrdiff_t>(j));
        if (j < bi) --bi;
        j = static_cast<std::size_t>(-1);
      }
  }
}

void SceneRenderer::RenderFrame(Scene& scene, ScreenSize size) {
  scene.TakeChanges(_changes);
  if (size.width <= 0 || size.height <= 0) return;
  SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
  // The software renderer's target keeps what was drawn into it until it is drawn over (a new size, a lost
  // window, an exposed one: each asks for a whole frame), so it is the kept frame itself, and the copy of a
  // whole screen a frame (a third of a full frame's memory traffic, most of a small one's work) is saved.
  // A hardware renderer's target is gone after a present: the frame is kept in a texture of its own.
  const bool direct = _sprites.Software();
  if (direct && _frame) {
    SDL_DestroyTexture(_frame);
    _frame = nullptr;
  }
  bool full = _changes.all || _forceFull || _frameScene != &scene || !(_frameSize == size) ||
              (direct ? !_kept || previous != _keptTarget : !_frame);
  if (direct) {
    _kept = true;
    _keptTarget = previous;
    _frameSize = size;
  } else if (!_frame || !(_frameSize == size)) {
    _kept = false;
    if (_frame) SDL_DestroyTexture(_frame);
    _frame = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.width,
                               size.height);
    _frameSize = _frame ? size : ScreenSize{};
    if (_frame) SDL_SetTextureBlendMode(_frame, SDL_BLENDMODE_NONE);
  }
  if (!direct && (!_frame || SDL_SetRenderTarget(_renderer, _frame) != 0)) {
    // No frame to keep: draw everything straight into the target, as every frame then must.
    _frameScene = nullptr;
    _records.clear();
    Render(scene, size);
    return;
  }
  if (!full) {
    Begin(size);
    _region.clear();
    ++_measureStamp;
    _mode = Mode::Measure;
    for (const auto& [ref, id] : _changes.objects) {
      if (const Object* object = ref.Get()) {
        MeasureChanged(*object);
      } else if (auto it = _records.find(id); it != _records.end()) {
        _region.push_back(it->second.own);
        _records.erase(it);
      }
    }
    _mode = Mode::Draw;
    full = !DrawRegion(scene, size);
    _fromSnapshot = false;
    if (!full && _stats.pixels > 0) _drawnSinceStart = true;
  }
  if (full) {
    // Only a start's first frame is looked for: the snapshot is of the frame a run ended on.
    _fromSnapshot = false;
    if (_snapshot && !_snapshotTried) {
      _snapshotTried = true;
      _fromSnapshot = ShowSnapshot(scene, size) && DrawRegion(scene, size);
      if (_fromSnapshot)
        _startRedrawn = _stats.pixels;
      else
        _startKeys.reset();
    }
    if (!_fromSnapshot) {
      _drawnSinceStart = true;
      _records.clear();
      _recordAll = true;
      Render(scene, size);
      _recordAll = false;
      _stats.full = true;
      _stats.pixels = std::int64_t{size.width} * size.height;
    }
  }
  _forceFull = false;
  _frameScene = &scene;
  if (direct) return;
  SDL_SetRenderTarget(_renderer, previous);
  SDL_RenderSetClipRect(_renderer, nullptr);
  SDL_RenderCopy(_renderer, _frame, nullptr, nullptr);
}

bool SceneRenderer::DrawRegion(const Scene& scene, ScreenSize size) {
  MergeRegion();
  std::int64_t pixels = 0;
  for (const Box& b : _region) pixels += b.Area();
  if (static_cast<double>(pixels) > kFullFrameShare * static_cast<double>(size.width) * size.height)
    return false;
  const SDL_Color c = ToSdl(_clear);
  _opaqueTarget = _clear.a >= 1;
  for (const Box& box : _region) {
    _partial = true;
    _damage = box;
    _clip = {};
    ApplyClip();
    const SDL_FRect r{static_cast<float>(box.x0), static_cast<float>(box.y0),
                      static_cast<float>(box.x1 - box.x0), static_cast<float>(box.y1 - box.y0)};
    if (c.a == 255) {
      HoldFill(r, _clear);
    } else {
      SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
      SDL_RenderFillRectF(_renderer, &r);
    }
    for (const auto& root : scene.Roots()) {
      if (!root->ActiveSelf()) continue;
      const Canvas* canvas = root->Rect().GetCanvas();
      if (!canvas || !canvas->IsActiveAndEnabled()) continue;
      DrawTree(*root, 1.f);
    }
  }
  _partial = false;
  _opaqueTarget = false;
  const FrameStats stats{_stats.images, _stats.texts, false, pixels};
  End();
  _stats = stats;
  return true;
}

void SceneRenderer::Mix(std::uint64_t value) {
  // Two unrelated 64-bit mixes: a key is 128 bits, so that two different frames never share one.
  _hashA = (_hashA ^ value) * 0x9E3779B97F4A7C15ULL;
  _hashA ^= _hashA >> 32;
  _hashB = (_hashB + value + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
  _hashB ^= _hashB >> 29;
}

void SceneRenderer::MixFloat(float value) {
  std::uint32_t bits = 0;
  std::memcpy(&bits, &value, sizeof bits);
  Mix(bits);
}

void SceneRenderer::MixClip() {
  if (!_clip.active) {
    Mix(0);
    return;
  }
  Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(_maskBox.x0)) << 32 |
      static_cast<std::uint32_t>(_maskBox.y0));
  Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(_maskBox.x1)) << 32 |
      static_cast<std::uint32_t>(_maskBox.y1));
}

FrameSnapshot::Keys SceneRenderer::SnapshotKeys(const Scene& scene, ScreenSize size) {
  const Mode mode = _mode;
  const float width = _width, height = _height;
  const Clip clip = _clip;
  const Box maskBox = _maskBox;
  const bool partial = _partial, recordAll = _recordAll;
  _mode = Mode::Hash;
  _width = static_cast<float>(size.width);
  _height = static_cast<float>(size.height);
  _clip = {};
  _partial = false;
  _recordAll = false;
  _hashA = 0xcbf29ce484222325ULL;
  _hashB = 0x84222325cbf29ce4ULL;
  Mix(ProgramIdentity());
  for (const TextFont font : {TextFont::Ui, TextFont::Hand}) {
    Mix(FileIdentity(_fonts.RegularFile(font).c_str()));
    Mix(FileIdentity(_fonts.BoldFile(font).c_str()));
    Mix(BytesHash(_fonts.FamilyOf(font)));
  }
  Mix(static_cast<std::uint64_t>(static_cast<std::uint32_t>(size.width)) << 32 |
      static_cast<std::uint32_t>(size.height));
  for (const float v : {_clear.r, _clear.g, _clear.b, _clear.a}) MixFloat(v);
  Mix(_sprites.Software());
  FrameSnapshot::Keys keys;
  keys.frame = {_hashA, _hashB};
  _sceneA = _hashA;
  _sceneB = _hashB;
  _hashed.clear();
  _hashPrevious = -1;
  for (const auto& root : scene.Roots()) {
    if (!root->ActiveSelf()) continue;
    const Canvas* canvas = root->Rect().GetCanvas();
    if (!canvas || !canvas->IsActiveAndEnabled()) continue;
    _hashPrevious = -1;
    DrawTree(*root, 1.f);
  }
  keys.scene = {_sceneA, _sceneB};
  _mode = mode;
  _width = width;
  _height = height;
  _clip = clip;
  _maskBox = maskBox;
  _partial = partial;
  _recordAll = recordAll;
  return keys;
}

FrameSnapshot::Key SceneRenderer::SnapshotKey(const Scene& scene, ScreenSize size) {
  return SnapshotKeys(scene, size).scene;
}

void SceneRenderer::SceneMix(std::uint64_t value) {
  _sceneA = (_sceneA ^ value) * 0x9E3779B97F4A7C15ULL;
  _sceneA ^= _sceneA >> 32;
  _sceneB = (_sceneB + value + 0x632BE59BD9B4E019ULL) * 0xC2B2AE3D27D4EB4FULL;
  _sceneB ^= _sceneB >> 29;
}

bool SceneRenderer::ShowSnapshot(const Scene& scene, ScreenSize size) {
  const FrameSnapshot::Keys keys = SnapshotKeys(scene, size);
  _startKeys = keys;
  const std::optional<FrameSnapshot::Keys> kept = _snapshot->KeptKeys(size.width, size.height);
  if (!kept || kept->frame != keys.frame) return false;
  // Each band is copied once, from the file straight into the target texture (a software renderer's or
  // the frame kept for a hardware one). Only a window's own surface, which no texture stands for, is reached
  // through a band-sized texture copied onto it unblended: still no frame-sized buffer.
  SDL_Texture* target = SDL_GetRenderTarget(_renderer);
  Uint32 format = 0;
  int targetWidth = 0, targetHeight = 0;
  const bool direct =
      target && SDL_QueryTexture(target, &format, nullptr, &targetWidth, &targetHeight) == 0 &&
      format == SDL_PIXELFORMAT_ARGB8888 && targetWidth >= size.width && targetHeight >= size.height;
  SDL_Texture* band = nullptr;
  if (!direct) {
    band = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, size.width,
                             FrameSnapshot::kBandRows);
    if (!band) return false;
    SDL_SetTextureBlendMode(band, SDL_BLENDMODE_NONE);
  }
  SDL_RenderSetClipRect(_renderer, nullptr);
  // What was asked of the target before lands before the pixels written into it behind the renderer's back.
  SDL_RenderFlush(_renderer);
  const auto records = _snapshot->Load(size.width, size.height, keys.frame,
                                       [&](int y, int rows, const void* pixels, int pitch) {
                                         const SDL_Rect dst{0, y, size.width, rows};
                                         if (direct)
                                           return SDL_UpdateTexture(target, &dst, pixels, pitch) == 0;
                                         const SDL_Rect src{0, 0, size.width, rows};
                                         return SDL_UpdateTexture(band, &src, pixels, pitch) == 0 &&
                                                SDL_RenderCopy(_renderer, band, &src, &dst) == 0;
                                       });
  if (band) SDL_DestroyTexture(band);
  if (!records) {
    // Damaged: written again at the next keep, whatever its header says.
    _keptDamaged = true;
    return false;
  }
  // The frame the last run ended on is now the kept one: what differs from it is what changed since, and
  // is measured as any frame's changes are (where it was, from the records; where it is, now).
  _records.clear();
  _records.reserve(records->size());
  Begin(size);
  _region.clear();
  ++_measureStamp;
  for (const FrameSnapshot::Record& r : *records) {
    const auto now = _hashed.find(r.id);
    if (now == _hashed.end()) {
      _region.push_back(Box{r.own[0], r.own[1], r.own[2], r.own[3]});  // drawn then, not now
      continue;
    }
    _records[r.id] = {Box{r.own[0], r.own[1], r.own[2], r.own[3]},
                      Box{r.tree[0], r.tree[1], r.tree[2], r.tree[3]}, 0};
  }
  if (kept->scene == keys.scene) return true;
  std::unordered_map<int, std::uint64_t> then;
  then.reserve(records->size());
  for (const FrameSnapshot::Record& r : *records) then.emplace(r.id, r.hash);
  _mode = Mode::Measure;
  for (const auto& [id, now] : _hashed) {
    const auto it = then.find(id);
    if (it == then.end() || it->second != now.hash) MeasureChanged(*now.object);
  }
  _mode = Mode::Draw;
  return true;
}

void SceneRenderer::KeepSnapshot(const Scene& scene, ScreenSize size) {
  // Only a frame that is the scene's picture now: drawn by RenderFrame, of this size, nothing changed since.
  if (!_snapshot || _frameScene != &scene || !(_frameSize == size) || _forceFull || scene.IsDirty() ||
      size.width <= 0 || size.height <= 0 || (!_frame && !_kept))
    return;
  // The software renderer's target is the kept frame only while it is the target the frame was drawn into
  // (a screen made again since, at whatever size, holds nothing of it).
  if (!_frame && SDL_GetRenderTarget(_renderer) != _keptTarget) return;
  // Nothing drawn since a start that took the snapshot and redrew little of it (a new deal of the cards):
  // the picture is the start's, the next start would redraw as little, and writing a whole frame again is
  // not worth that.
  const bool startLittleRedrawn =
      _startKeys &&
      static_cast<double>(_startRedrawn) <= kKeepAgainShare * static_cast<double>(size.width) * size.height;
  if (startLittleRedrawn && !_drawnSinceStart) return;
  const FrameSnapshot::Keys keys = SnapshotKeys(scene, size);
  if (startLittleRedrawn && *_startKeys == keys) return;
  if (!_keptDamaged && _snapshot->KeptKeys(size.width, size.height) == keys) return;
  std::vector<FrameSnapshot::Record> records;
  records.reserve(_records.size());
  for (const auto& [id, rec] : _records) {
    const auto it = _hashed.find(id);
    FrameSnapshot::Record r;
    r.hash = it == _hashed.end() ? 0 : it->second.hash;
    r.id = id;
    const int own[4] = {rec.own.x0, rec.own.y0, rec.own.x1, rec.own.y1};
    const int tree[4] = {rec.tree.x0, rec.tree.y0, rec.tree.x1, rec.tree.y1};
    std::copy(std::begin(own), std::end(own), r.own);
    std::copy(std::begin(tree), std::end(tree), r.tree);
    records.push_back(r);
  }
  SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
  if (SDL_SetRenderTarget(_renderer, _frame ? _frame : _keptTarget) != 0) return;
  SDL_RenderSetClipRect(_renderer, nullptr);
  _keptDamaged = false;
  _snapshot->Store(size.width, size.height, keys, records, [&](int y, int rows, void* pixels, int pitch) {
    const SDL_Rect r{0, y, size.width, rows};
    return SDL_RenderReadPixels(_renderer, &r, SDL_PIXELFORMAT_ARGB8888, pixels, pitch) == 0;
  });
  SDL_SetRenderTarget(_renderer, previous);
}

Bitmap SceneRenderer::ReadFrame() {
  if (!_frame && !_kept) return {};
  SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
  if (SDL_SetRenderTarget(_renderer, _frame ? _frame : _keptTarget) != 0) return {};
  Bitmap result = ReadPixels(_frameSize);
  SDL_SetRenderTarget(_renderer, previous);
  return result;
}

void SceneRenderer::DrawImage(const Image& image, float alpha) {
  Color color = image.DrawColor();
  color.a *= alpha;
  if (color.a <= 0 || image.SpriteMissing()) return;
  const RectTransform& rt = image.Rect();
  const Affine2D& m = rt.LocalToWorld();
  Quad quad{rt.GetRect()};
  if (quad.local.width <= 0 || quad.local.height <= 0) return;
  const float sx = ScaleX(m), sy = ScaleY(m);

  const Sprite& sprite = image.GetSprite();
  const SpriteCache::Entry* entry = nullptr;
  if (_mode == Mode::Measure) {
    // The sprite keeps inside the rect whatever its aspect and fill: what the rect covers is enough, and the
    // cache is asked only when the image is drawn.
    const std::array<Vec2, 4>& c = rt.WorldCorners();
    float x0 = c[0].x, x1 = x0, y0 = c[0].y, y1 = y0;
    for (const Vec2& p : c) {
      x0 = std::min(x0, p.x);
      x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y);
      y1 = std::max(y1, p.y);
    }
    SetDrawn(Around(x0, _height - y1, x1, _height - y0));
    return;
  }
  if (_mode == Mode::Hash) {
    Mix(1);
    if (sprite.IsValid()) {
      Mix(_sprites.Identity(sprite));
      Mix(static_cast<std::uint64_t>(std::lround(quad.local.width * sx)));
      Mix(static_cast<std::uint64_t>(std::lround(quad.local.height * sy)));
    }
    for (const float v : {quad.local.x, quad.local.y, quad.local.width, quad.local.height, m.a, m.b, m.c, m.d,
                          m.tx, m.ty, color.r, color.g, color.b, color.a, image.FillAmount()})
      MixFloat(v);
    Mix(static_cast<std::uint64_t>(image.PreserveAspect()) |
        static_cast<std::uint64_t>(image.GetType()) << 8 |
        static_cast<std::uint64_t>(image.GetFillOrigin()) << 16);
    MixClip();
    return;
  }
  if (sprite.IsValid()) {
    const int pw = static_cast<int>(std::lround(quad.local.width * sx));
    const int ph = static_cast<int>(std::lround(quad.local.height * sy));
    entry = _sprites.Get(sprite, pw, ph);
    if (!entry) return;  // could not be drawn; warned once by the cache
    if (image.PreserveAspect() && entry->width > 0 && entry->height > 0) {
      const float aspect = static_cast<float>(entry->width) / static_cast<float>(entry->height);
      const float w = quad.local.width, h = quad.local.height;
      if (w / h > aspect) {
        quad.local.width = h * aspect;
        quad.local.x += (w - quad.local.width) / 2;
      } else {
        quad.local.height = w / aspect;
        quad.local.y += (h - quad.local.height) / 2;
      }
    }
  }
  if (image.GetType() == Image::Type::Filled) {
    const float fill = std::clamp(image.FillAmount(), 0.f, 1.f);
    if (fill <= 0) return;
    const float full = quad.local.width;
    quad.local.width = full * fill;
    quad.uv.width = fill;
    if (image.GetFillOrigin() == Image::FillOrigin::Right) {
      quad.local.x += full * (1 - fill);
      quad.uv.x = 1 - fill;
    }
  }
  ++_stats.images;
  if (entry)
    DrawTexture(entry->texture, entry->width, entry->height, quad, m, color, entry);
  else
    DrawSolid(quad.local, m, color);
}

const TextCache::Entry* SceneRenderer::TextFor(const Text& text, float alpha) {
  Color color = text.DrawColor();
  color.a *= alpha;
  if (color.a <= 0 || text.GetText().empty()) return nullptr;
  const RectTransform& rt = text.Rect();
  const Affine2D& m = rt.LocalToWorld();
  const float sx = ScaleX(m), sy = ScaleY(m);
  if (sx <= 0 || sy <= 0) return nullptr;
  const TextStyle style = StyleFor(text, rt, sx, sy);
  if (style.pixelSize < 1) return nullptr;
  const SDL_Color rgb = ToSdl(color);
  const std::uint32_t key = (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b;
  // A text rendered before was judged drawable then; the checks below measure, and shaping a text
  // allocates, so they run only before a text is rendered.
  const TextCache::Entry* entry = _texts.Find(text.GetText(), style, key);
  if (!entry) {
    // Letters taller than twice the target cannot be read on it, and rasterising them whole (a frame drawn
    // while a layout catches up with a resize) would take gigabytes.
    if (style.pixelSize > 2 * std::max({_width, _height, 32.0f})) return nullptr;
    // Nor is a picture of the letters that would cover the target many times over (a title wrapped to a
    // sliver at a huge size) drawn: it is measured at a small size first, where line breaks fall alike.
    if (style.pixelSize > 64) {
      constexpr int probe = 32;
      TextStyle small = style;
      small.pixelSize = probe;
      if (style.wrapWidth > 0)
        small.wrapWidth =
            std::max(1, static_cast<int>(std::lround(style.wrapWidth * probe / double(style.pixelSize))));
      const Vec2 at = _texts.Measure(text.GetText(), small);
      const double grow = double(style.pixelSize) / probe;
      if (double(at.x) * grow * double(at.y) * grow > 16.0 * std::max(_width, 1.0f) * std::max(_height, 1.0f))
        return nullptr;
    }
    entry = _texts.Get(text.GetText(), style, key);
  }
  return entry;
}

void SceneRenderer::DrawText(const Text& text, float alpha) {
  if (_mode == Mode::Hash) {
    Color color = text.DrawColor();
    color.a *= alpha;
    if (color.a <= 0 || text.GetText().empty()) return;
    const RectTransform& rt = text.Rect();
    const Affine2D& m = rt.LocalToWorld();
    const float sx = ScaleX(m), sy = ScaleY(m);
    if (sx <= 0 || sy <= 0) return;
    const TextStyle style = StyleFor(text, rt, sx, sy);
    const Rect r = rt.GetRect();
    Mix(2);
    Mix(BytesHash(text.GetText()));
    Mix(static_cast<std::uint64_t>(style.pixelSize) | static_cast<std::uint64_t>(style.bold) << 32 |
        static_cast<std::uint64_t>(style.font) << 40 | static_cast<std::uint64_t>(style.align) << 48);
    Mix(static_cast<std::uint64_t>(style.wrapWidth) |
        static_cast<std::uint64_t>(text.GetHorizontalAlignment()) << 32 |
        static_cast<std::uint64_t>(text.GetVerticalAlignment()) << 40);
    for (const float v : {style.lineSpacing, r.x, r.y, r.width, r.height, m.a, m.b, m.c, m.d, m.tx, m.ty,
                          color.r, color.g, color.b, color.a})
      MixFloat(v);
    MixClip();
    return;
  }
  const TextCache::Entry* entry = TextFor(text, alpha);
  if (!entry) return;
  Color color = text.DrawColor();
  color.a *= alpha;
  const RectTransform& rt = text.Rect();
  const Affine2D& m = rt.LocalToWorld();
  const float sx = ScaleX(m), sy = ScaleY(m);
  const Rect r = rt.GetRect();
  const float w = static_cast<float>(entry->width) / sx, h = static_cast<float>(entry->height) / sy;
  Quad quad;
  quad.local.width = w;
  quad.local.height = h;
  switch (text.GetHorizontalAlignment()) {
    case HorizontalAlignment::Left:
      quad.local.x = r.x;
      break;
    case HorizontalAlignment::Center:
      quad.local.x = r.x + (r.width - w) / 2;
      break;
    case HorizontalAlignment::Right:
      quad.local.x = r.xMax() - w;
      break;
  }
  switch (text.GetVerticalAlignment()) {
    case VerticalAlignment::Top:
      quad.local.y = r.yMax() - h;
      break;
    case VerticalAlignment::Middle:
      quad.local.y = r.y + (r.height - h) / 2;
      break;
    case VerticalAlignment::Bottom:
      quad.local.y = r.y;
      break;
  }
  if (_mode == Mode::Draw) ++_stats.texts;
  // The glyphs already have their colour; only the opacity is left to apply.
  DrawTexture(entry->texture, entry->width, entry->height, quad, m, Color{1, 1, 1, color.a});
}

// The software renderer scales a texture through a buffer the size of its destination: a picture blown up
// far past the screen (a frame drawn while a layout catches up with a resize) would ask for gigabytes. Such
// a destination is cut to the whole texels that cover the target; a picture that lies wholly within a few
// screens is drawn as it is, to the pixel.
bool SceneRenderer::ClipToTarget(SDL_Rect& src, SDL_FRect& dst) const {
  const float limitW = 4 * std::max(_width, 1.0f), limitH = 4 * std::max(_height, 1.0f);
  if (dst.w <= limitW && dst.h <= limitH) return true;
  return CutToTarget(src, dst, 1);
}

// Cuts a draw to the texels whose pixels land on the target, whole, widened to a multiple of `grid` texels
// from the picture's edge: the same cut for every view that moves less than the grid.
bool SceneRenderer::CutToTarget(SDL_Rect& src, SDL_FRect& dst, int grid) const {
  const float limitW = 4 * std::max(_width, 1.0f), limitH = 4 * std::max(_height, 1.0f);
  if (!(dst.w > 0 && dst.h > 0) || !std::isfinite(dst.w) || !std::isfinite(dst.h)) return false;
  const double perTexelX = static_cast<double>(dst.w) / src.w, perTexelY = static_cast<double>(dst.h) / src.h;
  const double g = std::max(grid, 1);
  const double x0 = std::max(0.0, std::floor(std::floor((0 - dst.x) / perTexelX) / g) * g);
  const double y0 = std::max(0.0, std::floor(std::floor((0 - dst.y) / perTexelY) / g) * g);
  const double x1 = std::min<double>(src.w, std::ceil(std::ceil((_width - dst.x) / perTexelX) / g) * g);
  const double y1 = std::min<double>(src.h, std::ceil(std::ceil((_height - dst.y) / perTexelY) / g) * g);
  if (x1 <= x0 || y1 <= y0) return false;
  const SDL_FRect cut{static_cast<float>(dst.x + x0 * perTexelX), static_cast<float>(dst.y + y0 * perTexelY),
                      static_cast<float>((x1 - x0) * perTexelX), static_cast<float>((y1 - y0) * perTexelY)};
  // A single texel wider than a few screens is not worth a buffer of its size either.
  if (cut.w > 2 * limitW || cut.h > 2 * limitH) return false;
  src = {src.x + static_cast<int>(x0), src.y + static_cast<int>(y0), static_cast<int>(x1 - x0),
         static_cast<int>(y1 - y0)};
  dst = cut;
  return true;
}

void SceneRenderer::DrawTexture(SDL_Texture* texture, int texW, int texH, const Quad& quad, const Affine2D& m,
                                Color color, const SpriteCache::Entry* sprite) {
  bool opaque = sprite && sprite->opaque;
  SDL_Color c = ToSdl(color);
  if (AxisAligned(m)) {
    const Vec2 p0 = m.Apply({quad.local.x, quad.local.y});
    const Vec2 p1 = m.Apply({quad.local.xMax(), quad.local.yMax()});
    SDL_FRect dst{p0.x, _height - p1.y, p1.x - p0.x, p1.y - p0.y};
    // A texture drawn at its own size lands on whole pixels, or linear filtering smears it (text, mostly).
    if (std::abs(dst.w - static_cast<float>(texW) * quad.uv.width) < 0.5f &&
        std::abs(dst.h - static_cast<float>(texH) * quad.uv.height) < 0.5f) {
      dst = {std::round(dst.x), std::round(dst.y), std::round(dst.w), std::round(dst.h)};
    }
    SetDrawn(Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h));
    if (Skipped()) return;
    SDL_Rect src{static_cast<int>(std::lround(quad.uv.x * static_cast<float>(texW))),
                 static_cast<int>(std::lround((1 - quad.uv.yMax()) * static_cast<float>(texH))),
                 std::max(1, static_cast<int>(std::lround(quad.uv.width * static_cast<float>(texW)))),
                 std::max(1, static_cast<int>(std::lround(quad.uv.height * static_cast<float>(texH))))};
    if (!ClipToTarget(src, dst)) return;
    // A sprite drawn larger than the sprite cache keeps (the zoomed map's paper) would be stretched whole,
    // through a buffer of its drawn size, at every draw: only the part over the target is, on a grid so
    // that a pan reuses the same stretched part until it moves past a cell.
    if (sprite && (dst.w > static_cast<float>(SpriteCache::kMaxSide) ||
                   dst.h > static_cast<float>(SpriteCache::kMaxSide)))
      if (!CutToTarget(src, dst, kStretchGrid)) return;
    // The renderer places a stretched draw on the whole pixels below (its size cut down the same way).
    const int drawnW = std::max(1, static_cast<int>(dst.w)), drawnH = std::max(1, static_cast<int>(dst.h));
    const SpriteCache::Entry* drawnEntry = sprite;
    if (sprite && (drawnW != src.w || drawnH != src.h)) {
      if (const SpriteCache::Entry* stretched =
              _sprites.Stretched(*sprite, src.x, src.y, src.w, src.h, drawnW, drawnH)) {
        texture = stretched->texture;
        opaque = stretched->opaque;
        drawnEntry = stretched;
        src = {0, 0, drawnW, drawnH};
        dst.w = static_cast<float>(drawnW);
        dst.h = static_cast<float>(drawnH);
      }
    }
    // A tinted or faded sprite drawn again and again (a faded placeholder, a tinted button) blends as a
    // plain one from a copy with the tint in its texels.
    if (drawnEntry && c.a > 0 && (c.r != 255 || c.g != 255 || c.b != 255 || c.a != 255))
      if (const SpriteCache::Entry* tinted = _sprites.Tinted(*drawnEntry, c.r, c.g, c.b, c.a)) {
        texture = tinted->texture;
        opaque = tinted->opaque;
        c = {255, 255, 255, 255};
      }
    ClearIfPending();
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    // The software renderer copies several times faster than it blends. Only at the texture's own size:
    // scaled, a copy and a blend sample the texture differently.
    const bool copy = opaque && c.a == 255 && _opaqueTarget && dst.w == static_cast<float>(src.w) &&
                      dst.h == static_cast<float>(src.h) && dst.x == std::round(dst.x) &&
                      dst.y == std::round(dst.y);
    // A copy writes every pixel of its whole-pixel rect, whatever was there.
    if (copy)
      FillAround({static_cast<int>(dst.x), static_cast<int>(dst.y), static_cast<int>(dst.x) + src.w,
                  static_cast<int>(dst.y) + src.h});
    else
      FlushFill();
    // A sprite with a large opaque middle (a house, a card, a button) drawn at its own size: the middle is
    // copied and only the rest blended, which gives the same pixels (a fully opaque texel blends into
    // exactly its own colour).
    const bool whole = dst.w == static_cast<float>(src.w) && dst.h == static_cast<float>(src.h) &&
                       dst.x == std::round(dst.x) && dst.y == std::round(dst.y);
    if (!copy && whole && sprite && sprite->texture == texture && sprite->solidW > 0 && c.a == 255 &&
        _opaqueTarget) {
      const Box solid = IntersectBox(
          {sprite->solidX, sprite->solidY, sprite->solidX + sprite->solidW, sprite->solidY + sprite->solidH},
          {src.x, src.y, src.x + src.w, src.y + src.h});
      if (solid.Area() >= 1024) {
        DrawSplit(texture, src, dst, solid);
        return;
      }
    }
    SDL_SetTextureBlendMode(texture, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_RenderCopyF(_renderer, texture, &src, &dst);
    return;
  }
  // Rotated, skewed or mirrored: two textured triangles.
  const Rect& l = quad.local;
  const Rect& uv = quad.uv;
  const Vec2 corners[4] = {{l.x, l.y}, {l.x, l.yMax()}, {l.xMax(), l.yMax()}, {l.xMax(), l.y}};
  const SDL_FPoint tex[4] = {
      {uv.x, 1 - uv.y}, {uv.x, 1 - uv.yMax()}, {uv.xMax(), 1 - uv.yMax()}, {uv.xMax(), 1 - uv.y}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = m.Apply(corners[i]);
    v[i].position = {p.x, _height - p.y};
    v[i].color = c;
    v[i].tex_coord = tex[i];
  }
  SetDrawn(VertexBounds(v));
  if (Skipped()) return;
  ClearIfPending();
  FlushFill();
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(_renderer, texture, v, 4, kIndices, 6);
}

void SceneRenderer::DrawSolid(const Rect& l, const Affine2D& m, Color color) {
  const SDL_Color c = ToSdl(color);
  if (AxisAligned(m)) {
    const Vec2 p0 = m.Apply({l.x, l.y});
    const Vec2 p1 = m.Apply({l.xMax(), l.yMax()});
    const SDL_FRect dst{p0.x, _height - p1.y, p1.x - p0.x, p1.y - p0.y};
    SetDrawn(Around(dst.x, dst.y, dst.x + dst.w, dst.y + dst.h));
    if (Skipped()) return;
    const bool coversTarget = c.a == 255 && !_clip.active && dst.x <= 0 && dst.y <= 0 &&
                              dst.x + dst.w >= _width && dst.y + dst.h >= _height;
    if (coversTarget)
      _clearPending = false;
    else
      ClearIfPending();
    if (c.a == 255) {
      // An opaque fill needs no blending, and the software renderer fills many times faster without it.
      HoldFill(dst, color);
      return;
    }
    FlushFill();
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(_renderer, &dst);
    return;
  }
  const Vec2 corners[4] = {{l.x, l.y}, {l.x, l.yMax()}, {l.xMax(), l.yMax()}, {l.xMax(), l.y}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = m.Apply(corners[i]);
    v[i].position = {p.x, _height - p.y};
    v[i].color = c;
    v[i].tex_coord = {0, 0};
  }
  SetDrawn(VertexBounds(v));
  if (Skipped()) return;
  ClearIfPending();
  FlushFill();
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(_renderer, nullptr, v, 4, kIndices, 6);
}

void SceneRenderer::DrawSplit(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                              const Box& solid) {
  // The texels of `src` around `solid` blended, band by band, then `solid` copied; each part lands where it
  // would within the whole draw.
  const Box all{src.x, src.y, src.x + src.w, src.y + src.h};
  const Box bands[4] = {{all.x0, all.y0, all.x1, solid.y0},
                        {all.x0, solid.y1, all.x1, all.y1},
                        {all.x0, solid.y0, solid.x0, solid.y1},
                        {solid.x1, solid.y0, all.x1, solid.y1}};
  auto draw = [&](const Box& part) {
    const SDL_Rect from{part.x0, part.y0, part.x1 - part.x0, part.y1 - part.y0};
    const SDL_FRect to{dst.x + static_cast<float>(part.x0 - src.x),
                       dst.y + static_cast<float>(part.y0 - src.y), static_cast<float>(from.w),
                       static_cast<float>(from.h)};
    SDL_RenderCopyF(_renderer, texture, &from, &to);
  };
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  for (const Box& band : bands)
    if (!band.Empty()) draw(band);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
  draw(solid);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

void SceneRenderer::HoldFill(const SDL_FRect& rect, Color color) {
  // A fill over the whole of the one held overwrites it: the held one is dropped. Whole pixels, or a pixel
  // to spare, so that no rounding of the renderer's leaves a pixel of the held one showing.
  const bool integral = rect.x == std::floor(rect.x) && rect.y == std::floor(rect.y) &&
                        rect.w == std::floor(rect.w) && rect.h == std::floor(rect.h);
  const float margin = integral ? 0.f : 1.f;
  if (_held.held &&
      !(rect.x <= _held.x - margin && rect.y <= _held.y - margin &&
        rect.x + rect.w >= _held.x + _held.w + margin && rect.y + rect.h >= _held.y + _held.h + margin))
    FlushFill();
  _held = {true, rect.x, rect.y, rect.w, rect.h, color};
}

void SceneRenderer::FlushFill() {
  if (!_held.held) return;
  _held.held = false;
  const SDL_Color c = ToSdl(_held.color);
  const SDL_FRect r{_held.x, _held.y, _held.w, _held.h};
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
  SDL_RenderFillRectF(_renderer, &r);
}

void SceneRenderer::FillAround(const Box& covered) {
  if (!_held.held) return;
  // The renderer cuts the fill to its clip: the held fill is drawn as it would be, once for each band of the
  // clip around `covered`, so every pixel outside `covered` gets exactly what it would have got.
  SDL_Rect clip{};
  const bool clipped = SDL_RenderIsClipEnabled(_renderer);
  if (clipped)
    SDL_RenderGetClipRect(_renderer, &clip);
  else
    clip = {0, 0, static_cast<int>(_width), static_cast<int>(_height)};
  const Box area{clip.x, clip.y, clip.x + clip.w, clip.y + clip.h};
  const Box inner = IntersectBox(covered, area);
  if (inner.Empty()) {
    FlushFill();
    return;
  }
  const Box bands[4] = {{area.x0, area.y0, area.x1, inner.y0},
                        {area.x0, inner.y1, area.x1, area.y1},
                        {area.x0, inner.y0, inner.x0, inner.y1},
                        {inner.x1, inner.y0, area.x1, inner.y1}};
  _held.held = false;
  const SDL_Color c = ToSdl(_held.color);
  const SDL_FRect r{_held.x, _held.y, _held.w, _held.h};
  SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
  for (const Box& band : bands) {
    if (band.Empty()) continue;
    const SDL_Rect b{band.x0, band.y0, band.x1 - band.x0, band.y1 - band.y0};
    SDL_RenderSetClipRect(_renderer, &b);
    SDL_RenderFillRectF(_renderer, &r);
  }
  SDL_RenderSetClipRect(_renderer, clipped ? &clip : nullptr);
}

SDL_Texture* SceneRenderer::OffscreenTarget(ScreenSize size) {
  if (_offscreen && _offscreenSize == size) return _offscreen;
  if (_offscreen) SDL_DestroyTexture(_offscreen);
  _offscreen = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size.width,
                                 size.height);
  _offscreenSize = _offscreen ? size : ScreenSize{};
  if (!_offscreen) Log::Error("Cannot draw off-screen at {}x{}: {}", size.width, size.height, SDL_GetError());
  return _offscreen;
}

Bitmap SceneRenderer::RenderOffscreen(ScreenSize size, bool clear, const Scene* scene, const Object* root) {
  if (size.width <= 0 || size.height <= 0) return {};
  SDL_Texture* target = OffscreenTarget(size);
  if (!target) return {};
  SDL_Texture* previous = SDL_GetRenderTarget(_renderer);
  if (SDL_SetRenderTarget(_renderer, target) != 0) {
    Log::Error("Cannot draw off-screen: {}", SDL_GetError());
    return {};
  }
  if (scene) {
    Render(*scene, size);
  } else {
    if (clear) {
      const SDL_Color c = ToSdl(_clear);
      SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
      SDL_RenderClear(_renderer);
    }
    RenderSubtree(*root, size);
  }
  Bitmap result = ReadPixels(size);
  SDL_SetRenderTarget(_renderer, previous);
  return result;
}

Bitmap SceneRenderer::RenderToBitmap(const Scene& scene, ScreenSize size) {
  return RenderOffscreen(size, true, &scene, nullptr);
}

Bitmap SceneRenderer::RenderToBitmap(const Object& root, ScreenSize size, bool clear) {
  return RenderOffscreen(size, clear, nullptr, &root);
}

Bitmap SceneRenderer::ReadPixels(ScreenSize size) const {
  if (size.width <= 0 || size.height <= 0) return {};
  Bitmap out(size.width, size.height);
  SDL_Surface* s = out.Surface();
  if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
    Log::Error("Cannot read the drawn pixels: {}", SDL_GetError());
    return {};
  }
  return out;
}

}  // namespace engine::render
