#include "engine/render/SceneRenderer.h"

#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine::render {
namespace {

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

// The pixel size the text is rasterised at, and the wrapping width, from the object's world scale.
TextStyle StyleFor(const Text& text, const RectTransform& rt, float scaleX, float scaleY) {
  TextStyle style;
  style.pixelSize = static_cast<int>(std::lround(text.FontSize() * scaleY));
  style.bold = text.Bold();
  style.wrapWidth = text.Wrap() ? std::max(1, static_cast<int>(std::lround(rt.GetRect().width * scaleX))) : 0;
  style.lineSpacing = text.LineSpacing();
  style.align = text.GetHorizontalAlignment();
  return style;
}

}  // namespace

SceneRenderer* SceneRenderer::Current(const AppContext& context) {
  return context.CurrentRenderer();
}

SceneRenderer::SceneRenderer(AppContext& context, SDL_Renderer* renderer, std::string fontFamily)
    : _context(&context),
      _renderer(renderer),
      _fonts(std::move(fontFamily)),
      _sprites(renderer),
      _texts(renderer, _fonts) {
  // Layout measures texts at one pixel per canvas unit; drawing uses the same line breaking at the real size.
  context.SetTextMeasurer([this](std::string_view text, float fontSize, bool bold, float wrapWidth) {
    TextStyle style;
    style.pixelSize = std::max(1, static_cast<int>(std::lround(fontSize)));
    style.bold = bold;
    style.wrapWidth = wrapWidth > 0 ? std::max(1, static_cast<int>(std::lround(wrapWidth))) : 0;
    return _texts.Measure(text, style);
  });
  context.AddRenderer(*this);
}

SceneRenderer::~SceneRenderer() {
  _context->RemoveRenderer(*this);
  _context->SetTextMeasurer(nullptr);
  if (_offscreen) SDL_DestroyTexture(_offscreen);
}

void SceneRenderer::ResetCaches() {
  _sprites.Clear();
  _texts.Clear();
  if (_offscreen) SDL_DestroyTexture(_offscreen);
  _offscreen = nullptr;
  _offscreenSize = {};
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
  SDL_RenderSetClipRect(_renderer, nullptr);
  _sprites.EndFrame();
  _texts.EndFrame();
}

void SceneRenderer::ClearIfPending() {
  if (!_clearPending) return;
  _clearPending = false;
  const SDL_Color c = ToSdl(_clear);
  SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
  SDL_RenderClear(_renderer);
}

void SceneRenderer::Render(const Scene& scene, ScreenSize size) {
  Begin(size);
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
}

void SceneRenderer::RenderSubtree(const Object& root, ScreenSize size) {
  Begin(size);
  if (root.ActiveInHierarchy()) {
    const float alpha = root.Parent() ? CanvasGroup::EffectiveAlpha(*root.Parent()) : 1.f;
    DrawTree(root, alpha);
  }
  End();
}

void SceneRenderer::DrawTree(const Object& object, float alpha) {
  const RectTransform& rt = object.Rect();
  if (const CanvasGroup* group = rt.GetCanvasGroup(); group && group->IsActiveAndEnabled())
    alpha = group->IgnoreParentGroups() ? group->Alpha() : alpha * group->Alpha();
  // A fully transparent group hides its whole subtree; nothing below it is worth visiting.
  if (alpha <= 0) return;

  const Clip saved = _clip;
  if (const RectMask* mask = rt.GetRectMask(); mask && mask->IsActiveAndEnabled()) {
    const Rect area = _clip.active ? Intersect(_clip.world, rt.WorldRect()) : rt.WorldRect();
    if (area.width <= 0 || area.height <= 0) return;
    _clip = {true, area};
    const SDL_Rect r{static_cast<int>(std::floor(area.x)),
                     static_cast<int>(std::floor(_height - area.yMax())),
                     static_cast<int>(std::ceil(area.width)), static_cast<int>(std::ceil(area.height))};
    SDL_RenderSetClipRect(_renderer, &r);
  }

  if (const Graphic* g = rt.GetGraphic(); g && g->IsActiveAndEnabled()) {
    if (const auto* image = dynamic_cast<const Image*>(g))
      DrawImage(*image, alpha);
    else if (const auto* text = dynamic_cast<const Text*>(g))
      DrawText(*text, alpha);
  }
  for (const auto& child : object.Children())
    if (child->ActiveSelf() && !child->IsDestroying()) DrawTree(*child, alpha);

  if (saved.active != _clip.active || !(saved.world == _clip.world)) {
    _clip = saved;
    if (_clip.active) {
      const Rect& area = _clip.world;
      const SDL_Rect r{static_cast<int>(std::floor(area.x)),
                       static_cast<int>(std::floor(_height - area.yMax())),
                       static_cast<int>(std::ceil(area.width)), static_cast<int>(std::ceil(area.height))};
      SDL_RenderSetClipRect(_renderer, &r);
    } else {
      SDL_RenderSetClipRect(_renderer, nullptr);
    }
  }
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
    DrawTexture(entry->texture, entry->width, entry->height, quad, m, color);
  else
    DrawSolid(quad.local, m, color);
}

void SceneRenderer::DrawText(const Text& text, float alpha) {
  Color color = text.DrawColor();
  color.a *= alpha;
  if (color.a <= 0 || text.GetText().empty()) return;
  const RectTransform& rt = text.Rect();
  const Affine2D& m = rt.LocalToWorld();
  const float sx = ScaleX(m), sy = ScaleY(m);
  if (sx <= 0 || sy <= 0) return;
  const TextStyle style = StyleFor(text, rt, sx, sy);
  if (style.pixelSize < 1) return;
  // Letters taller than twice the target cannot be read on it, and rasterising them whole (a frame drawn
  // while a layout catches up with a resize) would take gigabytes.
  if (style.pixelSize > 2 * std::max({_width, _height, 32.0f})) return;
  // Nor is a picture of the letters that would cover the target many times over (a title wrapped to a
  // sliver at a huge size) drawn: it is measured at a small size first, where line breaks fall alike.
  if (style.pixelSize > 64) {
    constexpr int probe = 32;
    TextStyle small = style;
    small.pixelSize = probe;
    if (style.wrapWidth > 0)
      small.wrapWidth = std::max(1, static_cast<int>(std::lround(style.wrapWidth * probe / double(style.pixelSize))));
    const Vec2 at = _texts.Measure(text.GetText(), small);
    const double grow = double(style.pixelSize) / probe;
    if (double(at.x) * grow * double(at.y) * grow > 16.0 * std::max(_width, 1.0f) * std::max(_height, 1.0f)) return;
  }
  const SDL_Color rgb = ToSdl(color);
  const TextCache::Entry* entry =
      _texts.Get(text.GetText(), style, (std::uint32_t{rgb.r} << 16) | (std::uint32_t{rgb.g} << 8) | rgb.b);
  if (!entry) return;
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
  ++_stats.texts;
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
  if (!(dst.w > 0 && dst.h > 0) || !std::isfinite(dst.w) || !std::isfinite(dst.h)) return false;
  const double perTexelX = static_cast<double>(dst.w) / src.w, perTexelY = static_cast<double>(dst.h) / src.h;
  // The texels whose pixels land on the target, whole.
  const double x0 = std::max(0.0, std::floor((0 - dst.x) / perTexelX));
  const double y0 = std::max(0.0, std::floor((0 - dst.y) / perTexelY));
  const double x1 = std::min<double>(src.w, std::ceil((_width - dst.x) / perTexelX));
  const double y1 = std::min<double>(src.h, std::ceil((_height - dst.y) / perTexelY));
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
                                Color color) {
  ClearIfPending();
  const SDL_Color c = ToSdl(color);
  if (AxisAligned(m)) {
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    const Vec2 p0 = m.Apply({quad.local.x, quad.local.y});
    const Vec2 p1 = m.Apply({quad.local.xMax(), quad.local.yMax()});
    SDL_FRect dst{p0.x, _height - p1.y, p1.x - p0.x, p1.y - p0.y};
    // A texture drawn at its own size lands on whole pixels, or linear filtering smears it (text, mostly).
    if (std::abs(dst.w - static_cast<float>(texW) * quad.uv.width) < 0.5f &&
        std::abs(dst.h - static_cast<float>(texH) * quad.uv.height) < 0.5f) {
      dst = {std::round(dst.x), std::round(dst.y), std::round(dst.w), std::round(dst.h)};
    }
    SDL_Rect src{static_cast<int>(std::lround(quad.uv.x * static_cast<float>(texW))),
                 static_cast<int>(std::lround((1 - quad.uv.yMax()) * static_cast<float>(texH))),
                 std::max(1, static_cast<int>(std::lround(quad.uv.width * static_cast<float>(texW)))),
                 std::max(1, static_cast<int>(std::lround(quad.uv.height * static_cast<float>(texH))))};
    if (!ClipToTarget(src, dst)) return;
    SDL_RenderCopyF(_renderer, texture, &src, &dst);
    return;
  }
  // Rotated, skewed or mirrored: two textured triangles.
  SDL_SetTextureColorMod(texture, 255, 255, 255);
  SDL_SetTextureAlphaMod(texture, 255);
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
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(_renderer, texture, v, 4, kIndices, 6);
}

void SceneRenderer::DrawSolid(const Rect& l, const Affine2D& m, Color color) {
  const SDL_Color c = ToSdl(color);
  if (AxisAligned(m)) {
    const Vec2 p0 = m.Apply({l.x, l.y});
    const Vec2 p1 = m.Apply({l.xMax(), l.yMax()});
    const SDL_FRect dst{p0.x, _height - p1.y, p1.x - p0.x, p1.y - p0.y};
    const bool coversTarget = c.a == 255 && !_clip.active && dst.x <= 0 && dst.y <= 0 &&
                              dst.x + dst.w >= _width && dst.y + dst.h >= _height;
    if (coversTarget)
      _clearPending = false;
    else
      ClearIfPending();
    // An opaque fill needs no blending, and the software renderer fills many times faster without it.
    SDL_SetRenderDrawBlendMode(_renderer, c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(_renderer, c.r, c.g, c.b, c.a);
    SDL_RenderFillRectF(_renderer, &dst);
    return;
  }
  ClearIfPending();
  const Vec2 corners[4] = {{l.x, l.y}, {l.x, l.yMax()}, {l.xMax(), l.yMax()}, {l.xMax(), l.y}};
  SDL_Vertex v[4];
  for (int i = 0; i < 4; ++i) {
    const Vec2 p = m.Apply(corners[i]);
    v[i].position = {p.x, _height - p.y};
    v[i].color = c;
    v[i].tex_coord = {0, 0};
  }
  static constexpr int kIndices[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(_renderer, nullptr, v, 4, kIndices, 6);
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
