#include "engine/render/CacheFile.h"

#include "engine/platform/Platform.h"
#include "engine/render/RowHash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine::render {

// XXH3 of the rows, seeded with the picture's size and flags: any change to the bytes, wherever and
// however made (a flipped bit, a pair of rows or words swapped, a run zeroed), changes the sum but for a
// chance of one in 2^64. (The running sums that were here before missed some: two rows of one colour each,
// swapped, change them by a multiple of 2^32 when the colours differ only in alpha.)
std::uint64_t CacheFile::PixelSum(const void* pixels, int pitch, int width, int height, std::uint32_t flags) {
  static const RowHash::Function hash = RowHash::Best();
  const std::uint64_t seed =
      0x9E3779B97F4A7C15ULL ^
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(width)) * 0x100000001B3ULL ^
      static_cast<std::uint64_t>(static_cast<std::uint32_t>(height)) << 24 ^
      static_cast<std::uint64_t>(flags) << 44;
  if (width <= 0 || height <= 0) return hash(nullptr, 0, 0, 0, seed);
  return hash(pixels, pitch, static_cast<std::size_t>(width) * 4, height, seed);
}

bool CacheFile::ReadFully(int fd, void* data, std::size_t size) {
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

bool CacheFile::WriteFully(int fd, const void* data, std::size_t size) {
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

int CacheFile::OpenRegular(const std::filesystem::path& path, std::uint64_t& size) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return -1;
  }
  size = static_cast<std::uint64_t>(st.st_size);
  return fd;
}

bool CacheFile::EnsureFolder(const std::filesystem::path& folder) {
  std::filesystem::path partial;
  for (const auto& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) != 0 && errno != EEXIST) return false;
  }
  // The last step is ours to check: a link there could send our files anywhere.
  struct stat st {};
  if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
    errno = ENOTDIR;
    return false;
  }
  return true;
}

bool CacheFile::Replace(const std::filesystem::path& path, const std::function<bool(int fd)>& write) {
  return Platform::ReplaceFile(path, 0600, write);
}

}  // namespace engine::render
