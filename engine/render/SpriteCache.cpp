#include "engine/render/SpriteCache.h"

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/SpriteDiskCache.h"
#include "engine/resources/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <optional>

namespace engine::render {
namespace {

bool IsSvg(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t budget) : _renderer(renderer), _budget(budget) {
  _entries.reserve(budget * 2);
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
  std::optional<SpriteDiskCache::Loaded> kept;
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
    if (_disk) kept = _disk->LoadTexture(_renderer, source->second.hash, svgBytes.size(), width, height);
    if (kept) {
      ++_diskLoads;
      SDL_SetTextureBlendMode(kept->texture, SDL_BLENDMODE_BLEND);
      auto [it, inserted] = _entries.emplace(
          Key{id, width, height}, Entry{kept->texture, kept->width, kept->height, _frame, kept->opaque});
      (void)inserted;
      return &it->second;
    } else {
      SDL_RWops* rw = SDL_RWFromConstMem(svgBytes.data(), static_cast<int>(svgBytes.size()));
      surface = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
      if (rw) SDL_RWclose(rw);
      // One layout for every SVG texture, the one the disk cache keeps: a picture rasterised now and one
      // read back on the next start are the same texture, and blend to the same pixels.
      if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        surface = argb;
      }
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
  const bool opaque = SpriteDiskCache::Opaque(surface);
  SDL_Texture* texture = SDL_CreateTextureFromSurface(_renderer, surface);
  const int w = surface->w, h = surface->h;
  SDL_FreeSurface(surface);
  if (!texture) {
    Log::Warning("Cannot make a texture of the sprite {}: {}", sprite.Path(), SDL_GetError());
    KindOf(sprite).failed = true;
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  auto [it, inserted] = _entries.emplace(Key{id, width, height}, Entry{texture, w, h, _frame, opaque});
  (void)inserted;
  return &it->second;
}

void SpriteCache::EndFrame() {
  if (_entries.size() > _budget) {
    // Evict the oldest entries not used this frame until the budget holds.
    _scratch.clear();
    for (const auto& [key, entry] : _entries)
      if (entry.lastUsed != _frame) _scratch.emplace_back(entry.lastUsed, key);
    const std::size_t excess = std::min(_entries.size() - _budget, _scratch.size());
    std::nth_element(_scratch.begin(), _scratch.begin() + static_cast<std::ptrdiff_t>(excess), _scratch.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t i = 0; i < excess; ++i) {
      auto it = _entries.find(_scratch[i].second);
      SDL_DestroyTexture(it->second.texture);
      _entries.erase(it);
    }
  }
  ++_frame;
}

}  // namespace engine::render
