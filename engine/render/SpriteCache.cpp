#include "engine/render/SpriteCache.h"

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteDiskCache.h"
#include "engine/resources/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>

namespace engine::render {
namespace {

bool IsSvg(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

// A large rect of fully opaque pixels of `surface` (ARGB8888, not wholly opaque): among the rects of rows
// whose opaque run through the middle column overlap, the one of most pixels. Empty when it is small.
void SolidRect(SDL_Surface* surface, SpriteCache::Entry& entry) {
  constexpr int kMinSide = 16;
  const int w = surface->w, h = surface->h;
  if (w < kMinSide || h < kMinSide || surface->format->format != SDL_PIXELFORMAT_ARGB8888) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const int mid = w / 2;
  std::vector<int> left(static_cast<std::size_t>(h)), right(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface->pitch);
    int l = mid, r = mid;
    if (row[mid] >> 24 == 0xff) {
      while (l > 0 && row[l - 1] >> 24 == 0xff) --l;
      while (r < w && row[r] >> 24 == 0xff) ++r;
    }
    left[static_cast<std::size_t>(y)] = l;
    right[static_cast<std::size_t>(y)] = r;
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  long best = 0;
  for (int y0 = 0; y0 < h; ++y0) {
    int l = left[static_cast<std::size_t>(y0)], r = right[static_cast<std::size_t>(y0)];
    for (int y1 = y0; y1 < h && r - l >= kMinSide; ++y1) {
      l = std::max(l, left[static_cast<std::size_t>(y1)]);
      r = std::min(r, right[static_cast<std::size_t>(y1)]);
      const long area = long{r - l} * (y1 - y0 + 1);
      if (r - l >= kMinSide && y1 - y0 + 1 >= kMinSide && area > best) {
        best = area;
        entry.solidX = l;
        entry.solidY = y0;
        entry.solidW = r - l;
        entry.solidH = y1 - y0 + 1;
      }
    }
  }
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t budget) : _renderer(renderer), _budget(budget) {
  _entries.reserve(budget * 2);
  SDL_RendererInfo info{};
  _software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SpriteCache::~SpriteCache() {
  Clear();
}

void SpriteCache::UseDiskCache(const std::filesystem::path& folder) {
  _disk = std::make_unique<SpriteDiskCache>(folder);
}

void SpriteCache::Clear() {
  for (auto& [key, entry] : _entries)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  _entries.clear();
  for (auto& [key, entry] : _stretched)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  _stretched.clear();
  for (auto& [key, entry] : _tinted)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  _tinted.clear();
}

SDL_Texture* SpriteCache::MakeTexture(SDL_Surface* surface) {
  if (!_software || surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    return SDL_CreateTextureFromSurface(_renderer, surface);
  // Streaming, so that Stretched can read it: the software renderer hands out its own pixels.
  SDL_Texture* texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                           surface->w, surface->h);
  if (texture && SDL_UpdateTexture(texture, nullptr, surface->pixels, surface->pitch) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

const SpriteCache::Entry* SpriteCache::Stretched(const Entry& base, int sourceX, int sourceY, int sourceW,
                                                 int sourceH, int width, int height) {
  if (!_software || !base.texture || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide)
    return nullptr;
  const StretchKey key{base.serial, sourceX, sourceY, sourceW, sourceH, width, height};
  if (auto it = _stretched.find(key); it != _stretched.end()) {
    it->second.lastUsed = _frame;
    return &it->second;
  }
  Uint32 format = 0;
  int access = 0;
  if (SDL_QueryTexture(base.texture, &format, &access, nullptr, nullptr) != 0 ||
      format != SDL_PIXELFORMAT_ARGB8888 || access != SDL_TEXTUREACCESS_STREAMING)
    return nullptr;
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(base.texture, &mode);
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(base.texture, nullptr, &pixels, &pitch) != 0) return nullptr;
  SDL_Surface* from = SDL_CreateRGBSurfaceWithFormatFrom(pixels, base.width, base.height, 32, pitch,
                                                         SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  bool stretched = false;
  if (from && to) {
    // Sampled as the renderer samples a stretched draw that nothing clips.
    SDL_SetSurfaceBlendMode(from, SDL_BLENDMODE_NONE);
    SDL_Rect source{sourceX, sourceY, sourceW, sourceH};
    stretched = (mode == SDL_ScaleModeNearest ? SDL_SoftStretch(from, &source, to, nullptr)
                                              : SDL_SoftStretchLinear(from, &source, to, nullptr)) == 0;
  }
  SDL_UnlockTexture(base.texture);
  if (from) SDL_FreeSurface(from);
  SDL_Texture* texture = stretched ? MakeTexture(to) : nullptr;
  if (to) SDL_FreeSurface(to);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(texture, mode);
  // Every texel is one of the base's: an opaque base stays opaque.
  auto [it, inserted] =
      _stretched.emplace(key, Entry{texture, width, height, _frame, base.opaque, ++_serials});
  (void)inserted;
  return &it->second;
}

const SpriteCache::Entry* SpriteCache::Tinted(const Entry& base, std::uint8_t r, std::uint8_t g,
                                              std::uint8_t b, std::uint8_t a) {
  if (!_software || !base.texture) return nullptr;
  const int tint = static_cast<int>((std::uint32_t{a} << 24) | (std::uint32_t{r} << 16) |
                                    (std::uint32_t{g} << 8) | std::uint32_t{b});
  const StretchKey key{base.serial, tint, 0, 0, 0, base.width, base.height};
  if (auto it = _tinted.find(key); it != _tinted.end()) {
    it->second.lastUsed = _frame;
    return &it->second;
  }
  Uint32 format = 0;
  int access = 0, w = 0, h = 0;
  if (SDL_QueryTexture(base.texture, &format, &access, &w, &h) != 0 || format != SDL_PIXELFORMAT_ARGB8888 ||
      access != SDL_TEXTUREACCESS_STREAMING)
    return nullptr;
  void* pixels = nullptr;
  int pitch = 0;
  if (SDL_LockTexture(base.texture, nullptr, &pixels, &pitch) != 0) return nullptr;
  SDL_Surface* to = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (to) {
    // The renderer's own rounding: each channel times its factor, divided by 255.
    const auto mul = [](std::uint32_t v, std::uint32_t f) { return v * f / 255; };
    for (int y = 0; y < h; ++y) {
      const auto* from = reinterpret_cast<const std::uint32_t*>(static_cast<const std::uint8_t*>(pixels) +
                                                                static_cast<std::ptrdiff_t>(y) * pitch);
      auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(to->pixels) +
                                                   static_cast<std::ptrdiff_t>(y) * to->pitch);
      for (int x = 0; x < w; ++x) {
        const std::uint32_t p = from[x];
        out[x] = (mul(p >> 24, a) << 24) | (mul((p >> 16) & 0xff, r) << 16) | (mul((p >> 8) & 0xff, g) << 8) |
                 mul(p & 0xff, b);
      }
    }
  }
  SDL_UnlockTexture(base.texture);
  SDL_Texture* texture = to ? MakeTexture(to) : nullptr;
  if (to) SDL_FreeSurface(to);
  if (!texture) return nullptr;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  SDL_ScaleMode mode = SDL_ScaleModeNearest;
  SDL_GetTextureScaleMode(base.texture, &mode);
  SDL_SetTextureScaleMode(texture, mode);
  auto [it, inserted] = _tinted.emplace(
      key, Entry{texture, base.width, base.height, _frame, base.opaque && a == 255, ++_serials});
  (void)inserted;
  return &it->second;
}

SpriteCache::Kind& SpriteCache::KindOf(const Sprite& sprite) {
  Kind& kind = _kinds[sprite.Id()];
  if (!kind.known) kind = {true, IsSvg(sprite.File()), false};
  return kind;
}

const SpriteCache::Entry* SpriteCache::Get(const Sprite& sprite, int width, int height) {
  if (!sprite.IsValid() || width <= 0 || height <= 0) return nullptr;
  ++_lookups;
  const int id = sprite.Id();
  const Kind& kind = KindOf(sprite);
  if (kind.failed) return nullptr;
  const bool svg = kind.svg;
  // A PNG has one texture whatever the size; an SVG one per size, within reason.
  const Key key = svg ? Key{id, std::min(width, kMaxSide), std::min(height, kMaxSide)} : Key{id, 0, 0};
  if (auto it = _entries.find(key); it != _entries.end()) {
    it->second.lastUsed = _frame;
    return &it->second;
  }
  return Load(sprite, key.width, key.height, svg);
}

SpriteCache::Entry* SpriteCache::Load(const Sprite& sprite, int width, int height, bool svg) {
  const int id = sprite.Id();
  SDL_Surface* surface = nullptr;
  if (svg) {
    auto source = _svgSources.find(id);
    if (source == _svgSources.end()) {
      auto bytes = Platform::ReadAllBytes(sprite.File());
      if (!bytes) {
        Log::Warning("Cannot read the sprite {} ({})", sprite.Path(), sprite.File());
        KindOf(sprite).failed = true;
        return nullptr;
      }
      const std::uint64_t hash = SpriteDiskCache::ContentHash(*bytes);
      source = _svgSources.emplace(id, Source{std::move(*bytes), hash}).first;
    }
    const std::string& svgBytes = source->second.bytes;
    // SDL_image leaks what it parsed from a file that holds no drawing; such a file is refused before it.
    if (svgBytes.find("<svg") == std::string::npos) {
      Log::Warning("Cannot draw the sprite {} ({}): not an SVG drawing", sprite.Path(), sprite.File());
      KindOf(sprite).failed = true;
      return nullptr;
    }
    if (_disk) surface = _disk->Load(source->second.hash, svgBytes.size(), width, height);
    if (surface) {
      ++_diskLoads;
    } else {
      SDL_RWops* rw = SDL_RWFromConstMem(svgBytes.data(), static_cast<int>(svgBytes.size()));
      surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
      if (rw) SDL_RWclose(rw);
      if (surface) {
        ++_rasterisations;
        if (_disk) _disk->Store(source->second.hash, svgBytes.size(), width, height, surface);
      }
    }
  } else {
    surface = IMG_Load(sprite.File().c_str());
    if (surface) ++_rasterisations;
  }
  if (!surface) {
    Log::Warning("Cannot draw the sprite {} ({}): {}", sprite.Path(), sprite.File(), IMG_GetError());
    KindOf(sprite).failed = true;
    return nullptr;
  }
  // Kept in the frame's own pixel order: the software renderer copies and blends a texture of another
  // order through its slow per-pixel converting blitters, several times the cost of its own.
  if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
    if (SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0)) {
      SDL_FreeSurface(surface);
      surface = converted;
    }
  }
  const bool opaque = SpriteDiskCache::Opaque(surface);
  Entry made{nullptr, surface->w, surface->h, _frame, opaque, ++_serials};
  if (!opaque) SolidRect(surface, made);
  SDL_Texture* texture = MakeTexture(surface);
  SDL_FreeSurface(surface);
  if (!texture) {
    Log::Warning("Cannot make a texture of the sprite {}: {}", sprite.Path(), SDL_GetError());
    KindOf(sprite).failed = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  made.texture = texture;
  auto [it, inserted] = _entries.emplace(Key{id, width, height}, made);
  (void)inserted;
  return &it->second;
}

template <typename Map, typename K>
void SpriteCache::Evict(Map& entries, std::vector<std::pair<std::uint64_t, K>>& scratch, std::size_t budget) {
  if (entries.size() <= budget) return;
  // Evict the oldest entries not used this frame until the budget holds.
  scratch.clear();
  for (const auto& [key, entry] : entries)
    if (entry.lastUsed != _frame) scratch.emplace_back(entry.lastUsed, key);
  const std::size_t excess = std::min(entries.size() - budget, scratch.size());
  std::nth_element(scratch.begin(), scratch.begin() + static_cast<std::ptrdiff_t>(excess), scratch.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < excess; ++i) {
    auto it = entries.find(scratch[i].second);
    SDL_DestroyTexture(it->second.texture);
    entries.erase(it);
  }
}

void SpriteCache::EndFrame() {
  Evict(_entries, _scratch, _budget);
  // A stretched texture of an evicted base is never asked for again and ages out here.
  // A stretched texture names its base by its texture: one left from an evicted base is never asked for
  // again and ages out here.
  Evict(_stretched, _stretchScratch, _budget / 4);
  Evict(_tinted, _stretchScratch, _budget / 4);
  ++_frame;
}

}  // namespace engine::render
