#include "engine/render/SpriteCache.h"

#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/ImageLibrary.h"
#include "engine/render/SpriteDiskCache.h"
#include "engine/render/SvgBands.h"
#include "engine/resources/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>
#include <utility>

namespace engine::render {
namespace {

bool IsSvg(const std::string& file) {
  if (file.size() < 4) return false;
  std::string ext = file.substr(file.size() - 4);
  std::transform(ext.begin(), ext.end(), ext.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext == ".svg";
}

// A large rect of fully opaque pixels of an ARGB8888 picture that is not wholly opaque: among the rects of
// rows whose opaque run through the middle column overlap, the one of most pixels. Empty when it is small.
void SolidRect(const void* pixels, int pitch, int w, int h, SpriteCache::Entry& entry) {
  constexpr int kMinSide = 16;
  if (w < kMinSide || h < kMinSide) return;
  const int mid = w / 2;
  std::vector<int> left(static_cast<std::size_t>(h)), right(static_cast<std::size_t>(h));
  for (int y = 0; y < h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * pitch);
    int l = mid, r = mid;
    if (row[mid] >> 24 == 0xff) {
      while (l > 0 && row[l - 1] >> 24 == 0xff) --l;
      while (r < w && row[r] >> 24 == 0xff) ++r;
    }
    left[static_cast<std::size_t>(y)] = l;
    right[static_cast<std::size_t>(y)] = r;
  }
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

// SDL_image draws an SVG in RGBA byte order; the frame's order swaps red and blue. Swapped in place, so
// the drawing's pixels are never held twice; the same bytes as SDL_ConvertSurfaceFormat gives, at a
// fraction of its cost.
void SwapRedAndBlue(SDL_Surface* surface) {
  for (int y = 0; y < surface->h; ++y) {
    auto* row = static_cast<Uint8*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch;
    for (int x = 0; x < surface->w; ++x) {
      Uint32 v;
      std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof v);
      v = (v & 0xff00ff00u) | ((v & 0xffu) << 16) | ((v >> 16) & 0xffu);
      std::memcpy(row + static_cast<std::ptrdiff_t>(x) * 4, &v, sizeof v);
    }
  }
}

// `surface` in ARGB8888: itself, the same pixels under that name (after swapping them in place) or a
// converted copy. The caller frees what it gets when it is not `surface`, and `surface` afterwards.
SDL_Surface* InFrameOrder(SDL_Surface* surface) {
  const Uint32 format = surface->format->format;
  if (format == SDL_PIXELFORMAT_ARGB8888) return surface;
  if (format == SDL_PIXELFORMAT_ABGR8888 && !SDL_MUSTLOCK(surface)) {
    SwapRedAndBlue(surface);
    return SDL_CreateRGBSurfaceWithFormatFrom(surface->pixels, surface->w, surface->h, 32, surface->pitch,
                                              SDL_PIXELFORMAT_ARGB8888);
  }
  return SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, std::size_t budget) : _renderer(renderer), _budget(budget) {
  _entries.reserve(budget * 2);
  SDL_RendererInfo info{};
  _software = renderer && SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

SpriteCache::~SpriteCache() {
  Clear();
  if (_opener.joinable()) _opener.join();
}

bool SpriteCache::RasterisesEverything(const std::filesystem::path& folder) {
  return SpriteDiskCache(folder).Empty();
}

void SpriteCache::UseDiskCache(const std::filesystem::path& folder, bool openRasteriserAhead) {
  JoinWriter();
  _disk = std::make_unique<SpriteDiskCache>(folder);
  // Nothing kept yet: this start rasterises every sprite, and SDL_image (with the eight libraries it brings)
  // is opened on a thread of its own while the scene is built, instead of on the first worker to need it.
  if (openRasteriserAhead && !_opener.joinable() && !ImageLibrary::IsOpen() && _disk->Empty()) {
    try {
      _opener = std::thread([] { ImageLibrary::Open(); });
    } catch (const std::system_error&) {
      // opened by the first picture, as without a cache
    }
  }
}

void SpriteCache::Clear() {
  JoinWorkers();
  JoinWriter();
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

SDL_Texture* SpriteCache::MakeTexture(SDL_Surface* surface, SDL_Texture* madeAhead) {
  if (madeAhead) {
    int w = 0, h = 0;
    if (!_software || surface->format->format != SDL_PIXELFORMAT_ARGB8888 ||
        SDL_QueryTexture(madeAhead, nullptr, nullptr, &w, &h) != 0 || w != surface->w || h != surface->h) {
      SDL_DestroyTexture(madeAhead);
      madeAhead = nullptr;
    }
  }
  if (!_software || surface->format->format != SDL_PIXELFORMAT_ARGB8888)
    return SDL_CreateTextureFromSurface(_renderer, surface);
  // Streaming, so that Stretched can read it: the software renderer hands out its own pixels.
  SDL_Texture* texture = madeAhead ? madeAhead
                                   : SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888,
                                                       SDL_TEXTUREACCESS_STREAMING, surface->w, surface->h);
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

std::uint64_t SpriteCache::Identity(const Sprite& sprite) {
  if (!sprite.IsValid()) return 0;
  const Kind& kind = KindOf(sprite);
  if (kind.failed) return 0;
  if (kind.svg) {
    std::optional<std::string> bytes;
    const std::optional<SvgSource> source = SourceOf(sprite, bytes);
    return source ? source->hash ^ (source->size * 0x9E3779B97F4A7C15ULL) : 0;
  }
  struct stat st {};
  if (::stat(sprite.File().c_str(), &st) != 0) return 0;
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (const std::uint64_t v : {std::uint64_t(st.st_dev), std::uint64_t(st.st_ino), std::uint64_t(st.st_size),
                                std::uint64_t(st.st_mtim.tv_sec), std::uint64_t(st.st_mtim.tv_nsec)})
    h = (h ^ v) * 0x100000001B3ULL;
  return h | 1;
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
  if (auto it = _jobs.find(key); it != _jobs.end()) {
    std::shared_ptr<Job> job = std::move(it->second);
    _jobs.erase(it);
    return TakeJob(sprite, key.width, key.height, *job);
  }
  return Load(sprite, key.width, key.height, svg);
}

void SpriteCache::Prefetch(const Sprite& sprite, int width, int height) {
  if (!sprite.IsValid() || width <= 0 || height <= 0) return;
  const Kind& kind = KindOf(sprite);
  if (kind.failed || !kind.svg) return;
  const Key key{sprite.Id(), std::min(width, kMaxSide), std::min(height, kMaxSide)};
  if (_entries.count(key) || _jobs.count(key)) return;
  for (const auto& [k, job] : _batch)
    if (k == key) return;
  std::optional<std::string> bytes;
  const std::optional<SvgSource> source = SourceOf(sprite, bytes);
  if (!source) return;
  // On disk already: Get reads it straight into its texture, which no worker can do. Many sprites share a
  // file (every house its own), and the disk is asked once for each file and size.
  if (_disk) {
    const DiskKey disk{source->hash, source->size, key.width, key.height};
    auto [at, fresh] = _diskChecked.emplace(disk, false);
    if (fresh) at->second = _disk->Has(source->hash, source->size, key.width, key.height);
    if (at->second) return;
  }
  auto job = std::make_shared<Job>();
  job->file = sprite.File();
  job->bytes = std::move(bytes);
  job->width = key.width;
  job->height = key.height;
  _batch.emplace_back(key, std::move(job));
}

bool SpriteCache::StartPrefetched() {
  _diskChecked.clear();
  auto items = std::make_shared<Items>();
  for (auto& [key, job] : _batch) {
    // A large picture is drawn in bands, on as many threads as there are bands to draw.
    if (long{job->width} * job->height >= SvgBands::kMinPixels) {
      if (!job->bytes) job->bytes = Platform::ReadAllBytes(job->file);
      if (job->bytes && job->bytes->find("<svg") != std::string::npos)
        job->bands = SvgBands::Plan(*job->bytes, job->width, job->height, kBands);
    }
    if (job->bands) {
      job->bandsLeft = job->bands->Count();
      job->pictureWidth = job->bands->Width();
      job->pictureHeight = job->bands->Height();
      for (int band = 0; band < job->bands->Count(); ++band) items->items.push_back({job, band});
    } else {
      items->items.push_back({job, -1});
    }
  }
  // One picture to make in one piece gains nothing from a thread: Get makes it when the frame draws it.
  if (items->items.size() < 2) {
    _batch.clear();
    return false;
  }
  for (auto& [key, job] : _batch) _jobs.emplace(key, std::move(job));
  _batch.clear();
  const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
  const std::size_t threads = std::min<std::size_t>({items->items.size(), cores - 1, kMaxWorkers});
  for (std::size_t t = 0; t < threads; ++t) {
    try {
      _workers.emplace_back([items, this] {
        while (RunNext(*items)) {
        }
      });
    } catch (const std::system_error&) {
      break;  // the threads started do every job; with none, Get makes each as it draws it
    }
  }
  if (_workers.empty()) {
    _jobs.clear();
    return false;
  }
  _items = std::move(items);
  return true;
}

bool SpriteCache::RunNext(Items& items) {
  const std::size_t i = items.next++;
  if (i >= items.items.size()) return false;
  Item& item = items.items[i];
  Job& job = *item.job;
  if (item.band < 0) {
    Work(job);
  } else {
    job.bands->Draw(item.band);
    // The band that finishes last joins them, on its own thread.
    if (job.bandsLeft.fetch_sub(1) != 1) return true;
    JoinBands(job);
  }
  {
    std::lock_guard<std::mutex> lock(_jobsMutex);
    job.done = true;
  }
  _jobsDone.notify_all();
  return true;
}

// On a worker: everything that needs neither the renderer nor the log.
void SpriteCache::Work(Job& job) {
  if (!job.bytes) job.bytes = Platform::ReadAllBytes(job.file);
  if (!job.bytes || job.bytes->find("<svg") == std::string::npos) {
    job.state = Job::State::Unreadable;
    return;
  }
  job.svg = SvgSource{SpriteDiskCache::ContentHash(*job.bytes), job.bytes->size()};
  job.prepared = DrawSvg(*job.bytes, job.width, job.height, job.error);
  job.bytes.reset();
  job.state = job.prepared.surface ? Job::State::Drawn : Job::State::Failed;
}

void SpriteCache::JoinBands(Job& job) {
  SvgBands::Result drawn = job.bands->Take();
  job.svg = SvgSource{SpriteDiskCache::ContentHash(job.bands->Source()), job.bands->Source().size()};
  job.bands.reset();
  job.bytes.reset();
  if (!drawn.surface) {
    job.error = drawn.error;
    job.state = Job::State::Failed;
    return;
  }
  job.prepared = drawn.joined ? PrepareInOrder(drawn.surface, drawn.opaque) : Prepare(drawn.surface);
  job.state = Job::State::Drawn;
}

SpriteCache::Prepared SpriteCache::DrawSvg(const std::string& bytes, int width, int height,
                                           std::string& error) {
  if (long{width} * height >= SvgBands::kMinPixels) {
    if (auto bands = SvgBands::Plan(bytes, width, height, kBands)) {
      for (int band = 0; band < bands->Count(); ++band) bands->Draw(band);
      SvgBands::Result drawn = bands->Take();
      if (!drawn.surface) {
        error = drawn.error;
        return {};
      }
      return drawn.joined ? PrepareInOrder(drawn.surface, drawn.opaque) : Prepare(drawn.surface);
    }
  }
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  SDL_Surface* drawn = rw ? IMG_LoadSizedSVG_RW(rw, width, height) : nullptr;
  if (rw) SDL_RWclose(rw);
  if (!drawn) {
    error = IMG_GetError();
    return {};
  }
  return Prepare(drawn);
}

SpriteCache::Entry* SpriteCache::TakeJob(const Sprite& sprite, int width, int height, Job& job) {
  // Rather than wait idle, the frame takes its turn at what is left to draw.
  if (_items) {
    for (;;) {
      {
        std::lock_guard<std::mutex> lock(_jobsMutex);
        if (job.done) break;
      }
      if (!RunNext(*_items)) break;
    }
  }
  // Nothing left to take a turn at but the last bands of a large picture: meanwhile the frame makes the
  // texture they go into, which costs as much as a copy of them (SDL clears it).
  if (_software && job.pictureWidth > 0 && !job.texture) {
    bool waiting = false;
    {
      std::lock_guard<std::mutex> lock(_jobsMutex);
      waiting = !job.done;
    }
    if (waiting)
      job.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                      job.pictureWidth, job.pictureHeight);
  }
  {
    std::unique_lock<std::mutex> lock(_jobsMutex);
    _jobsDone.wait(lock, [&job] { return job.done; });
  }
  SDL_Texture* madeAhead = std::exchange(job.texture, nullptr);
  if (madeAhead && job.state != Job::State::Drawn) SDL_DestroyTexture(madeAhead);
  switch (job.state) {
    case Job::State::Drawn:
      ++_rasterisations;
      return Finish(sprite, width, height, std::exchange(job.prepared, {}), job.svg, madeAhead);
    case Job::State::Failed:
      Log::Warning("Cannot draw the sprite {} ({}): {}", sprite.Path(), sprite.File(), job.error);
      KindOf(sprite).failed = true;
      return nullptr;
    default:
      // The file changed or went away since it was asked ahead: as if it had never been.
      return Load(sprite, width, height, true);
  }
}

void SpriteCache::QueueWrite(PendingWrite write) {
  {
    std::lock_guard<std::mutex> lock(_writeMutex);
    _writes.push_back(std::move(write));
  }
  _writeReady.notify_one();
  if (_writer.joinable()) return;
  _writerFrame = _frame;
  try {
    _writer = std::thread([this] { WriteQueued(false); });
  } catch (const std::system_error&) {
    WriteQueued(true);  // no thread to spare: written here and now
  }
}

void SpriteCache::WriteQueued(bool untilEmpty) {
  for (;;) {
    PendingWrite write;
    {
      std::unique_lock<std::mutex> lock(_writeMutex);
      if (!untilEmpty) _writeReady.wait(lock, [this] { return !_writes.empty() || _writerClosing; });
      if (_writes.empty()) return;
      write = std::move(_writes.front());
      _writes.pop_front();
    }
    SDL_Surface* pixels = write.prepared.argb ? write.prepared.argb : write.prepared.surface;
    const int error = _disk->Write(write.hash, write.size, write.width, write.height, pixels->pixels,
                                   pixels->pitch, pixels->w, pixels->h, write.opaque);
    write.prepared.Free();
    if (error != 0) {
      std::lock_guard<std::mutex> lock(_writeMutex);
      _writeErrors.push_back(error);
    }
  }
}

void SpriteCache::JoinWriter() {
  if (_writer.joinable()) {
    {
      std::lock_guard<std::mutex> lock(_writeMutex);
      _writerClosing = true;
    }
    _writeReady.notify_all();
    _writer.join();
    _writerClosing = false;
  }
  // Told here, on the thread that logs.
  for (const int error : _writeErrors) _disk->CannotWrite(error);
  _writeErrors.clear();
}

void SpriteCache::JoinWorkers() {
  for (auto& worker : _workers) worker.join();
  _workers.clear();
  _items.reset();
  // Asked ahead but not drawn after all: dropped rather than kept unseen.
  for (auto& [key, job] : _jobs) job->prepared.Free();
  _jobs.clear();
  _batch.clear();
  _diskChecked.clear();
}

std::optional<SpriteCache::SvgSource> SpriteCache::SourceOf(const Sprite& sprite,
                                                            std::optional<std::string>& bytes) {
  if (auto it = _svgSources.find(sprite.Id()); it != _svgSources.end()) return it->second;
  bytes = Platform::ReadAllBytes(sprite.File());
  if (!bytes) {
    Log::Warning("Cannot read the sprite {} ({})", sprite.Path(), sprite.File());
    KindOf(sprite).failed = true;
    return std::nullopt;
  }
  // SDL_image leaks what it parsed from a file that holds no drawing; such a file is refused before it.
  if (bytes->find("<svg") == std::string::npos) {
    Log::Warning("Cannot draw the sprite {} ({}): not an SVG drawing", sprite.Path(), sprite.File());
    KindOf(sprite).failed = true;
    bytes.reset();
    return std::nullopt;
  }
  const SvgSource source{SpriteDiskCache::ContentHash(*bytes), bytes->size()};
  _svgSources.emplace(sprite.Id(), source);
  return source;
}

SpriteCache::Entry* SpriteCache::Load(const Sprite& sprite, int width, int height, bool svg) {
  if (!svg) {
    SDL_Surface* surface = IMG_Load(sprite.File().c_str());
    if (surface) ++_rasterisations;
    return FromSurface(sprite, width, height, surface, std::nullopt);
  }
  std::optional<std::string> bytes;
  std::optional<SvgSource> source = SourceOf(sprite, bytes);
  if (!source) return nullptr;
  if (_disk) {
    // Straight from the file into the texture: its pixels are in memory once, and only to find the
    // opaque middle of a picture that is not opaque all over.
    Entry made{nullptr, 0, 0, _frame, false, 0};
    const auto loaded = _disk->LoadTexture(_renderer, source->hash, source->size, width, height,
                                           [&made](const void* pixels, int pitch, int w, int h, bool opaque) {
                                             if (!opaque) SolidRect(pixels, pitch, w, h, made);
                                           });
    if (loaded) {
      ++_diskLoads;
      made.texture = loaded->texture;
      made.width = loaded->width;
      made.height = loaded->height;
      made.opaque = loaded->opaque;
      return Keep(sprite.Id(), width, height, made);
    }
  }
  // The file's bytes are read again to rasterise them (they are not kept), and what is stored is named by
  // the hash of the very bytes drawn.
  if (!bytes) bytes = Platform::ReadAllBytes(sprite.File());
  if (!bytes || bytes->find("<svg") == std::string::npos) {
    Log::Warning("Cannot read the sprite {} ({})", sprite.Path(), sprite.File());
    KindOf(sprite).failed = true;
    return nullptr;
  }
  const SvgSource drawnSource{SpriteDiskCache::ContentHash(*bytes), bytes->size()};
  std::string error;
  Prepared drawn = DrawSvg(*bytes, width, height, error);
  bytes.reset();
  if (!drawn.surface) {
    Log::Warning("Cannot draw the sprite {} ({}): {}", sprite.Path(), sprite.File(), error);
    KindOf(sprite).failed = true;
    return nullptr;
  }
  ++_rasterisations;
  return Finish(sprite, width, height, std::move(drawn), drawnSource);
}

SpriteCache::Prepared SpriteCache::Prepare(SDL_Surface* surface) {
  Prepared p;
  p.surface = surface;
  // Kept in the frame's own pixel order: the software renderer copies and blends a texture of another
  // order through its slow per-pixel converting blitters, several times the cost of its own.
  p.argb = InFrameOrder(surface);
  SDL_Surface* pixels = p.argb ? p.argb : surface;
  p.inOrder = pixels->format->format == SDL_PIXELFORMAT_ARGB8888 && !SDL_MUSTLOCK(pixels);
  p.entry = Entry{nullptr, pixels->w, pixels->h, 0, false, 0};
  p.entry.opaque = p.inOrder ? SpriteDiskCache::Opaque(pixels->pixels, pixels->pitch, pixels->w, pixels->h)
                             : SpriteDiskCache::Opaque(pixels);
  if (p.inOrder && !p.entry.opaque) SolidRect(pixels->pixels, pixels->pitch, pixels->w, pixels->h, p.entry);
  return p;
}

SpriteCache::Prepared SpriteCache::PrepareInOrder(SDL_Surface* argb, bool opaque) {
  Prepared p;
  p.surface = p.argb = argb;
  p.inOrder = true;
  p.entry = Entry{nullptr, argb->w, argb->h, 0, opaque, 0};
  if (!opaque) SolidRect(argb->pixels, argb->pitch, argb->w, argb->h, p.entry);
  return p;
}

void SpriteCache::Prepared::Free() {
  if (argb && argb != surface) SDL_FreeSurface(argb);
  if (surface) SDL_FreeSurface(surface);
  argb = surface = nullptr;
}

SpriteCache::Entry* SpriteCache::FromSurface(const Sprite& sprite, int width, int height,
                                             SDL_Surface* surface, std::optional<SvgSource> svg) {
  if (!surface) {
    Log::Warning("Cannot draw the sprite {} ({}): {}", sprite.Path(), sprite.File(), IMG_GetError());
    KindOf(sprite).failed = true;
    return nullptr;
  }
  return Finish(sprite, width, height, Prepare(surface), svg);
}

SpriteCache::Entry* SpriteCache::Finish(const Sprite& sprite, int width, int height, Prepared prepared,
                                        std::optional<SvgSource> svg, SDL_Texture* texture) {
  SDL_Surface* pixels = prepared.argb ? prepared.argb : prepared.surface;
  Entry made = prepared.entry;
  made.lastUsed = _frame;
  made.texture = MakeTexture(pixels, texture);
  // Kept on disk by the writer, while this thread draws on: it frees the pixels once written.
  if (svg && _disk && prepared.inOrder)
    QueueWrite({svg->hash, svg->size, width, height, made.opaque, std::exchange(prepared, {})});
  prepared.Free();
  if (!made.texture) {
    Log::Warning("Cannot make a texture of the sprite {}: {}", sprite.Path(), SDL_GetError());
    KindOf(sprite).failed = true;
    return nullptr;
  }
  return Keep(sprite.Id(), width, height, made);
}

SpriteCache::Entry* SpriteCache::Keep(int id, int width, int height, Entry made) {
  made.serial = ++_serials;
  SDL_SetTextureBlendMode(made.texture, SDL_BLENDMODE_BLEND);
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
  JoinWorkers();
  // The frame that made the pictures presents without waiting for the disk; the next one ends once they
  // are all written.
  if (_writer.joinable() && _writerFrame != _frame) JoinWriter();
  Evict(_entries, _scratch, _budget);
  // A stretched texture of an evicted base is never asked for again and ages out here.
  // A stretched texture names its base by its texture: one left from an evicted base is never asked for
  // again and ages out here.
  Evict(_stretched, _stretchScratch, _budget / 4);
  Evict(_tinted, _stretchScratch, _budget / 4);
  ++_frame;
}

}  // namespace engine::render
