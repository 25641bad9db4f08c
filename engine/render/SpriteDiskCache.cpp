#include "engine/render/SpriteDiskCache.h"

#include "engine/log/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace engine::render {
namespace {

constexpr char kMagic[8] = {'B', 'R', 'V', 'S', 'P', 'R', '1', '\n'};
// Pictures larger than this are not kept (nor read back): a damaged header must not make us allocate.
constexpr int kMaxSide = 4096;

struct Header {
  char magic[8];
  std::uint32_t rasteriser;  // SDL_image's version: another one may draw other pixels
  std::uint32_t pixelFormat;
  std::uint64_t contentHash;
  std::uint64_t contentSize;
  std::int32_t askedWidth;
  std::int32_t askedHeight;
  std::int32_t width;
  std::int32_t height;
  std::uint64_t pixelSum;
};
static_assert(sizeof(Header) == 56);

std::uint32_t RasteriserVersion() {
  const SDL_version* v = IMG_Linked_Version();
  return (std::uint32_t{v->major} << 16) | (std::uint32_t{v->minor} << 8) | v->patch;
}

// Eight bytes at a time: the pictures are megabytes, and this runs on every warm start.
std::uint64_t PixelSum(const SDL_Surface* s) {
  std::uint64_t h =
      0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(s->w) * 31 ^ static_cast<std::uint64_t>(s->h);
  const std::size_t rowBytes = static_cast<std::size_t>(s->w) * 4;
  for (int y = 0; y < s->h; ++y) {
    const auto* row =
        static_cast<const unsigned char*>(s->pixels) + static_cast<std::ptrdiff_t>(y) * s->pitch;
    std::size_t i = 0;
    for (; i + 8 <= rowBytes; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, row + i, 8);
      h = (h ^ word) * 0x100000001B3ULL;
      h ^= h >> 29;
    }
    for (; i < rowBytes; ++i) h = (h ^ row[i]) * 0x100000001B3ULL;
  }
  return h;
}

bool ReadFully(int fd, void* data, std::size_t size) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::read(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteFully(int fd, const void* data, std::size_t size) {
  const auto* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      if (n == 0) errno = ENOSPC;
      return false;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

// An absolute folder that is not the filesystem's root, from an environment variable.
std::optional<std::filesystem::path> AbsoluteFrom(const char* variable) {
  const char* value = std::getenv(variable);
  if (!value || !*value) return std::nullopt;
  std::filesystem::path path = std::filesystem::path(value).lexically_normal();
  if (!path.is_absolute() || path == path.root_path()) return std::nullopt;
  return path;
}

}  // namespace

SpriteDiskCache::SpriteDiskCache(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::optional<std::filesystem::path> SpriteDiskCache::DefaultFolder() {
  if (auto xdg = AbsoluteFrom("XDG_CACHE_HOME")) return *xdg / "brelvin";
  if (auto home = AbsoluteFrom("HOME")) return *home / ".cache" / "brelvin";
  return std::nullopt;
}

std::uint64_t SpriteDiskCache::ContentHash(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ULL;
  return h;
}

std::filesystem::path SpriteDiskCache::EntryPath(std::uint64_t hash, int width, int height) const {
  return _folder / fmt::format("{:016x}-{}x{}.sprite", hash, width, height);
}

SDL_Surface* SpriteDiskCache::Load(std::uint64_t hash, std::uint64_t size, int width, int height) const {
  const auto path = EntryPath(hash, width, height);
  // Never through a link, never waiting on a FIFO or a device.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return nullptr;
  SDL_Surface* surface = nullptr;
  struct stat st {};
  Header h{};
  const bool headerOk = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ReadFully(fd, &h, sizeof h) &&
                        std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 &&
                        h.rasteriser == RasteriserVersion() && h.pixelFormat == SDL_PIXELFORMAT_ARGB8888 &&
                        h.contentHash == hash && h.contentSize == size && h.askedWidth == width &&
                        h.askedHeight == height && h.width > 0 && h.height > 0 && h.width <= kMaxSide &&
                        h.height <= kMaxSide &&
                        static_cast<std::uint64_t>(st.st_size) ==
                            sizeof h + std::uint64_t{4} * static_cast<std::uint64_t>(h.width) *
                                           static_cast<std::uint64_t>(h.height);
  if (headerOk) surface = SDL_CreateRGBSurfaceWithFormat(0, h.width, h.height, 32, SDL_PIXELFORMAT_ARGB8888);
  bool ok = surface != nullptr;
  for (int y = 0; ok && y < h.height; ++y)
    ok = ReadFully(fd, static_cast<char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                   static_cast<std::size_t>(h.width) * 4);
  ::close(fd);
  if (ok && PixelSum(surface) == h.pixelSum) return surface;
  if (surface) SDL_FreeSurface(surface);
  return nullptr;
}

bool SpriteDiskCache::EnsureFolder() {
  if (_folderReady) return true;
  // Made private to the user, as XDG asks of the cache's base too.
  std::filesystem::path partial;
  for (const auto& part : _folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // The last step is ours to check: a link there could send our files anywhere.
  struct stat st {};
  if (::lstat(_folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  _folderReady = true;
  return true;
}

bool SpriteDiskCache::Store(std::uint64_t hash, std::uint64_t size, int width, int height,
                            SDL_Surface* surface) {
  if (!surface || surface->w <= 0 || surface->h <= 0 || surface->w > kMaxSide || surface->h > kMaxSide)
    return false;
  SDL_Surface* argb = surface->format->format == SDL_PIXELFORMAT_ARGB8888
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  if (!argb) return false;
  const auto path = EntryPath(hash, width, height);
  int error = 0;
  bool ok = EnsureFolder();
  if (!ok) error = errno;
  struct stat st {};
  // Only a regular file (ours from an earlier run) is replaced; anything else at that name is left alone.
  if (ok && ::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    ok = false;
    error = EEXIST;
  }
  std::string temp;
  int fd = -1;
  if (ok) {
    static std::mt19937_64 random{std::random_device{}()};
    for (int attempt = 0; attempt < 20 && fd < 0; ++attempt) {
      temp = fmt::format("{}.tmp-{:016x}", path.string(), random());
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
      ok = false;
      error = errno;
    }
  }
  if (ok) {
    Header h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.rasteriser = RasteriserVersion();
    h.pixelFormat = SDL_PIXELFORMAT_ARGB8888;
    h.contentHash = hash;
    h.contentSize = size;
    h.askedWidth = width;
    h.askedHeight = height;
    h.width = argb->w;
    h.height = argb->h;
    h.pixelSum = PixelSum(argb);
    ok = WriteFully(fd, &h, sizeof h);
    for (int y = 0; ok && y < argb->h; ++y)
      ok = WriteFully(fd,
                      static_cast<const char*>(argb->pixels) + static_cast<std::ptrdiff_t>(y) * argb->pitch,
                      static_cast<std::size_t>(argb->w) * 4);
    if (!ok) error = errno;
    // No fsync: a cache entry torn by a crash fails its checks and is drawn again, which is all it costs.
    if (::close(fd) != 0 && ok && errno != EINTR) {
      ok = false;
      error = errno;
    }
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
      ok = false;
      error = errno;
    }
    if (!ok) ::unlink(temp.c_str());  // ours: made above with O_EXCL
  }
  if (argb != surface) SDL_FreeSurface(argb);
  if (!ok && !_warned) {
    _warned = true;
    Log::Warning("The sprite cache {} cannot be written ({}); sprites are drawn without it", _folder.string(),
                 std::strerror(error));
  }
  return ok;
}

}  // namespace engine::render
