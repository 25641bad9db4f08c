#include "engine/render/CacheFile.h"

#include "engine/platform/Platform.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

namespace engine::render {

// Eight interleaved running sums of the pixel words and eight of those sums (Fletcher's scheme, lane by
// lane): any changed word changes a sum, a moved one the second. The compiler keeps the lanes in vector
// registers: the eight lanes fill one AVX2 register where the processor has it (the same sums, at half the
// instructions of two SSE ones), chosen once when the program loads.
__attribute__((target_clones("avx2", "default"))) std::uint64_t CacheFile::PixelSum(const void* pixels,
                                                                                    int pitch, int width,
                                                                                    int height,
                                                                                    std::uint32_t flags) {
  std::uint32_t a[8] = {}, b[8] = {};
  const auto words = static_cast<std::size_t>(width);
  for (int y = 0; y < height; ++y) {
    const auto* row = static_cast<const unsigned char*>(pixels) + static_cast<std::ptrdiff_t>(y) * pitch;
    std::size_t i = 0;
    for (; i + 8 <= words; i += 8) {
      std::uint32_t v[8];
      std::memcpy(v, row + i * 4, sizeof v);
      for (int j = 0; j < 8; ++j) {
        a[j] += v[j];
        b[j] += a[j];
      }
    }
    for (; i < words; ++i) {
      std::uint32_t v;
      std::memcpy(&v, row + i * 4, sizeof v);
      a[i & 7] += v;
      b[i & 7] += a[i & 7];
    }
  }
  std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ static_cast<std::uint64_t>(width) * 31 ^
                    static_cast<std::uint64_t>(height) ^ (static_cast<std::uint64_t>(flags) << 40);
  auto mix = [&h](std::uint32_t v) {
    h = (h ^ v) * 0x100000001B3ULL;
    h ^= h >> 29;
  };
  for (int j = 0; j < 8; ++j) {
    mix(a[j]);
    mix(b[j]);
  }
  return h;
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
