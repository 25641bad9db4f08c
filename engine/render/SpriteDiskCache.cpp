/*
 * Keeps rasterised pictures on disk, one file per content hash and asked size, so that a later run
 * reads pixels instead of drawing them. An entry is a fixed header followed by rows of ARGB8888
 * pixels without padding. Writing goes through Write, which holds a mutex while it fills the
 * header and hands the bytes to CacheFile::Replace. Reading goes through Open, which vets the
 * header and the file's length before memory for pixels is allocated, and then through ReadPixels,
 * which checks their sum. An entry that fails either step is a miss, not an error.
 */
#include "engine/render/SpriteDiskCache.h"

#include "engine/log/Log.h"
#include "engine/render/CacheFile.h"
#include "engine/render/ImageLibrary.h"

#include <SDL.h>
#include <SDL_image.h>
#include <dirent.h>
#include <fmt/core.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace engine::render {
namespace {

// Compared and written as eight raw bytes with no terminator. A change to the layout below needs
// another value here, or entries already on disk would be read under the new layout.
constexpr char kMagic[8] = {'B', 'R', 'V', 'S', 'P', 'R', '3', '\n'};
constexpr std::uint32_t kOpaque = 1;
// Pictures larger than this are not kept (nor read back): a damaged header must not make us allocate.
constexpr int kMaxSide = 4096;

// Written and read as raw memory, so field order and sizes are the file format: 8 + 4 + 4 + 8 + 8
// + 4×4 + 8 + 4 + 4 = 64 bytes, with no padding between fields.
struct Header {
  char magic[8];
  std::uint32_t rasteriser;   // SDL_image's version: another one may draw other pixels
  std::uint32_t pixelFormat;  // ARGB8888
  std::uint64_t contentHash;
  std::uint64_t contentSize;
  // The asked size is part of the key, while width and height below are the picture's own: a
  // drawing twice as wide as high, asked at 100×100, may be kept as 100×50.
  std::int32_t askedWidth;
  std::int32_t askedHeight;
  std::int32_t width;
  std::int32_t height;
  std::uint64_t pixelSum;  // of the pixels and the flags
  std::uint32_t flags;     // kOpaque
  std::uint32_t reserved;
};
static_assert(sizeof(Header) == 64);

// The layout of every entry, and of every SVG texture (SpriteCache turns what SDL_image makes into it).
bool KeptFormat(std::uint32_t format) {
  return format == SDL_PIXELFORMAT_ARGB8888;
}

// Read without opening the rasteriser, which a warm start does not need.
std::uint32_t RasteriserVersion() {
  return ImageLibrary::Identity();
}

// An absolute folder that is not the filesystem's root, from an environment variable.
std::optional<std::filesystem::path> AbsoluteFrom(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path path = std::filesystem::path(value).lexically_normal();
  // Tested after normalising, so that "/tmp/.." counts as the root too. A relative value is
  // refused because it would name another folder for each working directory.
  if (!path.is_absolute() || path == path.root_path()) return std::nullopt;
  return path;
}

}  // namespace

SpriteDiskCache::SpriteDiskCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

// XDG_CACHE_HOME wins when it is usable; an unset, empty, relative or root value falls through to
// HOME, and with neither there is no folder at all.
std::optional<std::filesystem::path> SpriteDiskCache::DefaultFolder() {
  if (auto xdg = AbsoluteFrom("XDG_CACHE_HOME")) return *xdg / "brelvin";
  if (auto home = AbsoluteFrom("HOME")) return *home / ".cache" / "brelvin";
  return std::nullopt;
}

// Goes by file names alone: an entry that Open would refuse still counts as kept. A folder that
// cannot be opened, for whatever reason, counts as empty.
bool SpriteDiskCache::Empty() const {
  DIR* dir = ::opendir(_folder.c_str());
  if (!dir) return true;
  bool empty = true;
  while (const dirent* e = ::readdir(dir)) {
    const std::string_view name = e->d_name;
    // The suffix is 7 characters long, so a file named just ".sprite" is not taken for an entry.
    if (name.size() > 7 && name.substr(name.size() - 7) == ".sprite") {
      empty = false;
      break;
    }
  }
  ::closedir(dir);
  return empty;
}

// 64-bit FNV-1a: each byte is XORed in, then the product wraps modulo 2^64. The bytes are taken as
// unsigned because a signed char of 0x80 or more would be sign-extended and give another hash.
// File names depend on the result, so changing it orphans every kept entry.
std::uint64_t SpriteDiskCache::ContentHash(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ULL;
  return h;
}

// Hash 0x1a asked at 32×16 gives "000000000000001a-32x16.sprite". The content size is not in the
// name, so two contents with equal hashes share a path; Open tells them apart by the header.
std::filesystem::path SpriteDiskCache::EntryPath(std::uint64_t hash, int width, int height) const {
  return _folder / fmt::format("{:016x}-{}x{}.sprite", hash, width, height);
}

// A plain holder without a destructor: whoever receives one from Open must close `fd`, which then
// stands just past the header, where the pixels begin.
struct SpriteDiskCache::Opened {
  int fd = -1;
  Header header{};
};

std::optional<SpriteDiskCache::Opened> SpriteDiskCache::Open(std::uint64_t hash, std::uint64_t size,
                                                             int width, int height) const {
  const auto path = EntryPath(hash, width, height);
  std::uint64_t fileSize = 0;
  const int fd = CacheFile::OpenRegular(path, fileSize);
  if (fd < 0) return std::nullopt;
  Header h{};
  // The order matters: nothing is trusted before the whole header is read, and the sides are
  // bounded before they are multiplied. The length must match exactly, so a 10×4 picture needs 64
  // + 4×10×4 = 224 bytes, and a truncated or overlong file is refused without reading its pixels.
  const bool headerOk =
      CacheFile::ReadFully(fd, &h, sizeof h) && std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
      h.rasteriser == RasteriserVersion() && KeptFormat(h.pixelFormat) && h.contentHash == hash &&
      h.contentSize == size && h.askedWidth == width && h.askedHeight == height && h.width > 0 &&
      h.height > 0 && h.width <= kMaxSide && h.height <= kMaxSide && (h.flags & ~kOpaque) == 0 &&
      fileSize == sizeof h + std::uint64_t{4} * static_cast<std::uint64_t>(h.width) *
                                 static_cast<std::uint64_t>(h.height);
  if (!headerOk) {
    ::close(fd);
    return std::nullopt;
  }
  return Opened{fd, h};
}

namespace {

// Reads the entry's rows into `pixels` (rows `pitch` bytes apart) and checks them against its checksum.
bool ReadPixels(int fd, const Header& h, void* pixels, int pitch) {
  bool ok = true;
  const auto rowBytes = static_cast<std::size_t>(h.width) * 4;
  // Rows in the file are packed, so one read serves when the destination is packed too. Otherwise
  // each row lands at its own pitch and the padding is left untouched.
  if (static_cast<std::size_t>(pitch) == rowBytes)
    ok = CacheFile::ReadFully(fd, pixels, rowBytes * static_cast<std::size_t>(h.height));
  else
    for (int y = 0; ok && y < h.height; ++y)
      ok = CacheFile::ReadFully(fd, static_cast<char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch,
                                rowBytes);
  // The flags go into the sum, so a damaged opacity bit is caught along with damaged pixels. On
  // false, `pixels` may already be partly or wholly overwritten.
  return ok && CacheFile::PixelSum(pixels, pitch, h.width, h.height, h.flags) == h.pixelSum;
}

}  // namespace

// Checks the header and the length but not the pixel sum, so a Load after a true answer can still
// fail.
bool SpriteDiskCache::Has(std::uint64_t hash, std::uint64_t size, int width, int height) const {
  const auto opened = Open(hash, size, width, height);
  if (!opened) return false;
  ::close(opened->fd);
  return true;
}

// The surface returned belongs to the caller, who frees it with SDL_FreeSurface.
SDL_Surface* SpriteDiskCache::Load(std::uint64_t hash, std::uint64_t size, int width, int height) const {
  const auto opened = Open(hash, size, width, height);
  if (!opened) return nullptr;
  const Header& h = opened->header;
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, h.pixelFormat);
  const bool ok = surface && ReadPixels(opened->fd, h, surface->pixels, surface->pitch);
  ::close(opened->fd);
  if (ok) return surface;
  if (surface) SDL_FreeSurface(surface);
  return nullptr;
}

std::optional<SpriteDiskCache::Loaded> SpriteDiskCache::LoadTexture(SDL_Renderer* renderer,
                                                                    std::uint64_t hash, std::uint64_t size,
                                                                    int width, int height,
                                                                    const PixelLook& look) const {
  if (!renderer) return std::nullopt;
  const auto opened = Open(hash, size, width, height);
  if (!opened) return std::nullopt;
  const Header& h = opened->header;
  // The texture must be the one the rasterised surface made (SDL_CreateTextureFromSurface): a texture of
  // another layout blends through other code, to other pixels. A software renderer keeps a texture of the
  // surface's layout as a surface in memory, which the file is read straight into; for any other renderer
  // the pixels go through a surface of their own, as on the start that rasterised them.
  SDL_RendererInfo info{};
  bool direct = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
  if (direct) {
    // Being the software renderer is not enough: the kept format must also be among those it
    // lists, or the pixels take the other path.
    direct = false;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
      if (info.texture_formats[i] == h.pixelFormat) direct = true;
  }
  SDL_Texture* texture = nullptr;
  bool ok = false;
  if (direct) {
    texture = SDL_CreateTexture(renderer, h.pixelFormat, SDL_TEXTUREACCESS_STREAMING, h.width, h.height);
    void* pixels = nullptr;
    int pitch = 0;
    if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
      ok = ReadPixels(opened->fd, h, pixels, pitch);
      // Runs while the texture is locked, since `pixels` is valid only until the unlock, and only
      // on pixels whose sum was right.
      if (ok && look) look(pixels, pitch, h.width, h.height, (h.flags & kOpaque) != 0);
      SDL_UnlockTexture(texture);
    }
  } else {
    const int pitch = h.width * 4;
    std::vector<std::uint32_t> buffer(static_cast<std::size_t>(h.width) * static_cast<std::size_t>(h.height));
    if (ReadPixels(opened->fd, h, buffer.data(), pitch)) {
      if (look) look(buffer.data(), pitch, h.width, h.height, (h.flags & kOpaque) != 0);
      // The surface borrows `buffer` instead of copying it, so the buffer has to outlive it; the
      // texture made from it holds its own pixels.
      if (SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(buffer.data(), h.width, h.height, 32,
                                                                    pitch, h.pixelFormat)) {
        texture = SDL_CreateTextureFromSurface(renderer, surface);
        SDL_FreeSurface(surface);
        ok = texture != nullptr;
      }
    }
  }
  ::close(opened->fd);
  if (!ok) {
    if (texture) SDL_DestroyTexture(texture);
    return std::nullopt;
  }
  return Loaded{texture, h.width, h.height, (h.flags & kOpaque) != 0};
}

// Expects four-byte pixels with alpha in the top byte, as in ARGB8888. ANDing 0xff102030 with
// 0x80ffffff gives 0x80102030, whose top byte is not 0xff, so one translucent pixel spoils its row
// and ends the scan there.
bool SpriteDiskCache::Opaque(const void* pixels, int pitch, int width, int height) {
  for (int y = 0; y < height; ++y) {
    const auto* row = static_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
    // The pixels of a row ANDed together (the compiler keeps the loop in vector registers): all opaque
    // when the alpha of the result is.
    std::uint32_t all = 0xffffffffu;
    for (int x = 0; x < width; ++x) {
      std::uint32_t v;
      std::memcpy(&v, row + static_cast<std::ptrdiff_t>(x) * 4, sizeof v);
      all &= v;
    }
    if (all >> 24 != 0xff) return false;
  }
  return true;
}

bool SpriteDiskCache::Opaque(SDL_Surface* surface) {
  if (!surface->format->Amask) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
  // A format with alpha in other than four bytes is reported as not opaque: the answer costs only
  // blending, while a wrong "opaque" would change the picture.
  bool opaque = surface->format->BytesPerPixel == 4;
  const Uint32 amask = surface->format->Amask;
  for (int y = 0; opaque && y < surface->h; ++y) {
    const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                      static_cast<std::ptrdiff_t>(y) * surface->pitch);
    for (int x = 0; x < surface->w; ++x)
      if ((row[x] & amask) != amask) {
        opaque = false;
        break;
      }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  return opaque;
}

bool SpriteDiskCache::EnsureFolder() {
  if (!_folderReady) _folderReady = CacheFile::EnsureFolder(_folder);
  return _folderReady;
}

bool SpriteDiskCache::Store(std::uint64_t hash, std::uint64_t size, int width, int height,
                            SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide || surface->h > kMaxSide)
    return false;
  // A surface in another format is converted first, and only that copy is freed below; the
  // caller's surface stays the caller's.
  SDL_Surface* kept = KeptFormat(surface->format->format)
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!kept) return false;
  const bool ok = (!SDL_MUSTLOCK(kept) || SDL_LockSurface(kept) == 0) &&
                  Store(hash, size, width, height, kept->pixels, kept->pitch, kept->w, kept->h, Opaque(kept));
  if (SDL_MUSTLOCK(kept)) SDL_UnlockSurface(kept);
  if (kept != surface) SDL_FreeSurface(kept);
  return ok;
}

bool SpriteDiskCache::Store(std::uint64_t hash, std::uint64_t size, int width, int height, const void* pixels,
                            int pitch, int pictureWidth, int pictureHeight, bool opaque) {
  // Refused here without a warning, because a bad size says nothing about the folder. Passed on to
  // Write it would come back as EINVAL and use up the one warning CannotWrite gives.
  if (!pixels || pictureWidth <= 0 || pictureHeight <= 0 || pictureWidth > kMaxSide ||
      pictureHeight > kMaxSide)
    return false;
  const int error = Write(hash, size, width, height, pixels, pitch, pictureWidth, pictureHeight, opaque);
  if (error != 0) CannotWrite(error);
  return error == 0;
}

void SpriteDiskCache::CannotWrite(int error) {
  if (_warned) return;
  _warned = true;
  Log::Warning("The sprite cache {} cannot be written ({}); sprites are drawn without it", _folder.string(),
               std::strerror(error));
}

// Returns 0 or an errno value and logs nothing itself, leaving it to the caller to pass a failure
// to CannotWrite.
int SpriteDiskCache::Write(std::uint64_t hash, std::uint64_t size, int width, int height, const void* pixels,
                           int pitch, int pictureWidth, int pictureHeight, bool opaque) {
  if (!pixels || pictureWidth <= 0 || pictureHeight <= 0 || pictureWidth > kMaxSide ||
      pictureHeight > kMaxSide)
    return EINVAL;
  // Held for the whole write, so writers take turns and EnsureFolder's remembered result is not
  // changed by two of them at once.
  std::lock_guard<std::mutex> lock(_writing);
  int error = 0;
  bool ok = EnsureFolder();
  if (ok) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.rasteriser = RasteriserVersion();
    h.pixelFormat = SDL_PIXELFORMAT_ARGB8888;
    h.contentHash = hash;
    h.contentSize = size;
    h.askedWidth = width;
    h.askedHeight = height;
    h.width = pictureWidth;
    h.height = pictureHeight;
    h.flags = opaque ? kOpaque : 0;
    h.pixelSum = CacheFile::PixelSum(pixels, pitch, pictureWidth, pictureHeight, h.flags);
    const auto rowBytes = static_cast<std::size_t>(pictureWidth) * 4;
    ok = CacheFile::Replace(EntryPath(hash, width, height), [&](int fd) {
      bool written = CacheFile::WriteFully(fd, &h, sizeof h);
      // When the header could not be written, this is skipped and so is the loop, and false is
      // returned. Row by row, the padding is left out, which keeps the file at the exact length
      // Open demands.
      if (written && static_cast<std::size_t>(pitch) == rowBytes)
        return CacheFile::WriteFully(fd, pixels, rowBytes * static_cast<std::size_t>(pictureHeight));
      for (int y = 0; written && y < pictureHeight; ++y)
        written = CacheFile::WriteFully(
            fd, static_cast<const char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch, rowBytes);
      return written;
    });
  }
  if (!ok) error = errno;
  // A failure that left errno at zero becomes EIO, because 0 means success to Store.
  return ok ? 0 : (error != 0 ? error : EIO);
}

}  // namespace engine::render
