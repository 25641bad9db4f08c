#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>

namespace engine::render {

// What the files of the cache folder share: none of them is trusted, each is read only when it is a regular
// file (never through a link, never blocking on a FIFO or a device), and each is written through a temporary
// of our own renamed over it, so that a reader never sees half of one.
class CacheFile {
 public:
  // A checksum of ARGB8888 pixels (rows `pitch` bytes apart), their size and `flags`: any change to the
  // bytes changes it (XXH3, 64 bits). Vectorised: a tenth of a millisecond a megapixel.
  static std::uint64_t PixelSum(const void* pixels, int pitch, int width, int height, std::uint32_t flags);
  static bool ReadFully(int fd, void* data, std::size_t size);
  static bool WriteFully(int fd, const void* data, std::size_t size);
  // A descriptor of the regular file at `path` open for reading, and its size; -1 when there is none.
  static int OpenRegular(const std::filesystem::path& path, std::uint64_t& size);
  // Makes `folder` and its parents private to the user (0700), and checks that the last step is a folder
  // of its own, not a link to one elsewhere; false (errno set) when it cannot.
  static bool EnsureFolder(const std::filesystem::path& folder);
  // Writes `path` whole or not at all: `write` fills a fresh temporary in the same folder, which is then
  // renamed over `path`. Only a regular file at `path` is replaced; anything else there is left alone.
  // No fsync: a cache file torn by a crash fails its checks and is made again. False (errno set) on failure.
  static bool Replace(const std::filesystem::path& path, const std::function<bool(int fd)>& write);
};

}  // namespace engine::render
