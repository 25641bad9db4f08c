#include "engine/render/FrameSnapshot.h"

#include "engine/log/Log.h"
#include "engine/render/CacheFile.h"

#include <fmt/core.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace engine::render {
namespace {

constexpr char kMagic[8] = {'B', 'R', 'V', 'F', 'R', 'M', '4', '\n'};
// Past these a header is damaged: it must not make us allocate or read for ever.
constexpr int kMaxSide = 16384;
constexpr std::uint32_t kMaxRecords = 1u << 20;
// Bands mapped at once when a kept frame is read: about a megabyte of a 1920-pixel-wide frame.
constexpr int kWindowBands = 8;

bool ReadAt(int fd, void* data, std::size_t size, std::size_t at) {
  auto* p = static_cast<char*>(data);
  while (size > 0) {
    const ssize_t n = ::pread(fd, p, size, static_cast<off_t>(at));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    at += static_cast<std::size_t>(n);
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

struct Header {
  char magic[8];
  std::int32_t width;
  std::int32_t height;
  std::uint64_t frameA;
  std::uint64_t frameB;
  std::uint64_t sceneA;
  std::uint64_t sceneB;
  std::uint32_t records;
  std::uint32_t reserved;
  std::uint64_t recordSum;
  std::uint64_t pixelSum;  // the bands' sums folded in order
};
static_assert(sizeof(Header) == 72);
static_assert(sizeof(FrameSnapshot::Record) == 48);

std::uint64_t Fold(std::uint64_t sum, std::uint64_t band) {
  sum = (sum ^ band) * 0x100000001B3ULL;
  return sum ^ (sum >> 31);
}

std::uint64_t RecordSum(const std::vector<FrameSnapshot::Record>& records) {
  if (records.empty()) return 0x51ED;
  return CacheFile::PixelSum(records.data(), 0, static_cast<int>(records.size() * 12), 1, 0x5eed);
}

bool Sound(const Header& h, int width, int height, std::uint64_t fileSize) {
  return std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.width == width && h.height == height &&
         width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide && h.records <= kMaxRecords &&
         fileSize ==
             sizeof h + std::uint64_t{h.records} * sizeof(FrameSnapshot::Record) +
                 std::uint64_t{4} * static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
}

}  // namespace

FrameSnapshot::FrameSnapshot(std::filesystem::path folder) : _folder(std::move(folder)) {}

std::filesystem::path FrameSnapshot::EntryPath(int width, int height) const {
  return _folder / fmt::format("frame-{}x{}.snapshot", width, height);
}

std::optional<FrameSnapshot::Keys> FrameSnapshot::KeptKeys(int width, int height) const {
  std::uint64_t size = 0;
  const int fd = CacheFile::OpenRegular(EntryPath(width, height), size);
  if (fd < 0) return std::nullopt;
  Header h{};
  const bool ok = CacheFile::ReadFully(fd, &h, sizeof h) && Sound(h, width, height, size);
  ::close(fd);
  if (!ok) return std::nullopt;
  return Keys{{h.frameA, h.frameB}, {h.sceneA, h.sceneB}};
}

std::optional<std::vector<FrameSnapshot::Record>> FrameSnapshot::Load(int width, int height, Key key,
                                                                      const BandCopy& band) const {
  std::uint64_t size = 0;
  const int fd = CacheFile::OpenRegular(EntryPath(width, height), size);
  if (fd < 0) return std::nullopt;
  Header h{};
  std::vector<Record> records;
  bool ok = CacheFile::ReadFully(fd, &h, sizeof h) && Sound(h, width, height, size) &&
            Key{h.frameA, h.frameB} == key;
  if (ok) {
    records.resize(h.records);
    ok = CacheFile::ReadFully(fd, records.data(), records.size() * sizeof(Record)) &&
         RecordSum(records) == h.recordSum;
  }
  if (!ok) {
    ::close(fd);
    return std::nullopt;
  }
  // The pixels are mapped rather than read: each band is checked where the file's pages are and copied
  // once, straight into the frame, instead of being copied into a buffer first. An entry is only ever
  // replaced by a rename, never cut short in place, so the mapped file stays whole while it is read. The
  // file is mapped a window of bands at a time: mapped whole, its pages would all count in the process's
  // memory at once, a second frame's worth at the start's peak.
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  const std::size_t offset = sizeof h + records.size() * sizeof(Record);
  const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  std::vector<unsigned char> buffer;  // where mapping is refused: read band by band
  std::uint64_t sum = 0;
  for (int y0 = 0; ok && y0 < height; y0 += kBandRows * kWindowBands) {
    const int windowRows = std::min(kBandRows * kWindowBands, height - y0);
    const std::size_t start = offset + rowBytes * static_cast<std::size_t>(y0);
    const std::size_t mapStart = start / page * page;
    const std::size_t mapLength = start - mapStart + rowBytes * static_cast<std::size_t>(windowRows);
    void* mapped = buffer.empty() ? ::mmap(nullptr, mapLength, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd,
                                           static_cast<off_t>(mapStart))
                                  : MAP_FAILED;
    if (mapped == MAP_FAILED && buffer.empty()) buffer.resize(rowBytes * kBandRows);
    for (int y = y0; ok && y < y0 + windowRows; y += kBandRows) {
      const int rows = std::min(kBandRows, y0 + windowRows - y);
      const std::size_t at = offset + rowBytes * static_cast<std::size_t>(y);
      const unsigned char* pixels = nullptr;
      if (mapped != MAP_FAILED) {
        pixels = static_cast<const unsigned char*>(mapped) + (at - mapStart);
      } else {
        ok = ReadAt(fd, buffer.data(), rowBytes * static_cast<std::size_t>(rows), at);
        pixels = buffer.data();
      }
      if (ok) {
        sum = Fold(sum, CacheFile::PixelSum(pixels, static_cast<int>(rowBytes), width, rows,
                                            static_cast<std::uint32_t>(y)));
        ok = band(y, rows, pixels, static_cast<int>(rowBytes));
      }
    }
    if (mapped != MAP_FAILED) ::munmap(mapped, mapLength);
  }
  ::close(fd);
  if (!ok || sum != h.pixelSum) return std::nullopt;
  return records;
}

bool FrameSnapshot::Store(int width, int height, Keys keys, const std::vector<Record>& records,
                          const BandSource& read) {
  if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide || records.size() > kMaxRecords)
    return false;
  bool ok = CacheFile::EnsureFolder(_folder);
  if (ok) {
    ok = CacheFile::Replace(EntryPath(width, height), [&](int fd) {
      Header h{};
      std::memcpy(h.magic, kMagic, sizeof kMagic);
      h.width = width;
      h.height = height;
      h.frameA = keys.frame.a;
      h.frameB = keys.frame.b;
      h.sceneA = keys.scene.a;
      h.sceneB = keys.scene.b;
      h.records = static_cast<std::uint32_t>(records.size());
      h.recordSum = RecordSum(records);
      // The header goes last, once the pixels' sum is known: written first as a placeholder.
      if (!CacheFile::WriteFully(fd, &h, sizeof h) ||
          !CacheFile::WriteFully(fd, records.data(), records.size() * sizeof(Record)))
        return false;
      const int pitch = width * 4;
      std::vector<std::uint32_t> buffer(static_cast<std::size_t>(width) * kBandRows);
      std::uint64_t sum = 0;
      for (int y = 0; y < height; y += kBandRows) {
        const int rows = std::min(kBandRows, height - y);
        if (!read(y, rows, buffer.data(), pitch)) {
          errno = EIO;
          return false;
        }
        sum =
            Fold(sum, CacheFile::PixelSum(buffer.data(), pitch, width, rows, static_cast<std::uint32_t>(y)));
        if (!CacheFile::WriteFully(fd, buffer.data(), static_cast<std::size_t>(pitch) * rows)) return false;
      }
      h.pixelSum = sum;
      return ::pwrite(fd, &h, sizeof h, 0) == static_cast<ssize_t>(sizeof h);
    });
  }
  if (!ok && !_warned) {
    const int error = errno;
    _warned = true;
    Log::Warning("The frame snapshot in {} cannot be written ({}); the next start draws its first frame",
                 _folder.string(), std::strerror(error));
  }
  return ok;
}

}  // namespace engine::render
