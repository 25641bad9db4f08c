/*
 * Keeps one culture's short formats per small text file, so a later start can read them without
 * ICU. Store writes a marker line, seventeen hex-encoded values and a checksum line; Load accepts
 * an entry only if all of these hold and the locale and version match. Any failure reads as a
 * missing entry, and the caller then turns to ICU.
 */
#include "core/localization/ShortFormatCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>
#include <vector>

#include <fmt/format.h>

namespace brelvin {
namespace {

// First line of each entry. Change it whenever the order or number of values changes, so that Load
// refuses entries in the former layout.
constexpr std::string_view kMagic = "brelvin short formats 1";
constexpr std::size_t kMaxSize = 8192;

// 64-bit FNV-1a, used for both file names and checksums: a different result would orphan every
// stored entry.
std::uint64_t Hash(std::string_view bytes) {
  std::uint64_t h = 0xcbf29ce484222325ULL;
  for (unsigned char c : bytes) h = (h ^ c) * 0x100000001B3ULL;
  return h;
}

// Every value hex-encoded: a line holds one, whatever bytes the culture's texts have.
std::string Hex(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size() * 2);
  for (unsigned char c : bytes) out += fmt::format("{:02x}", c);
  return out;
}

// Reverses Hex: "2f" gives 2, then 2 << 4 | 15 = 47. An odd length or an upper-case digit is
// refused; an empty line is a valid empty value.
std::optional<std::string> Unhex(std::string_view text) {
  if (text.size() % 2 != 0) return std::nullopt;
  std::string out;
  for (std::size_t i = 0; i < text.size(); i += 2) {
    int value = 0;
    for (char c : text.substr(i, 2)) {
      value <<= 4;
      if (c >= '0' && c <= '9')
        value |= c - '0';
      else if (c >= 'a' && c <= 'f')
        value |= c - 'a' + 10;
      else
        return std::nullopt;
    }
    out += static_cast<char>(value);
  }
  return out;
}

// The order here is the file's layout, and Load reads it back by index: 0 to 6 for the named
// values, 7 to 16 for the digits.
std::vector<std::string> Values(std::string_view locale, std::string_view versionKey,
                                const ShortFormatCulture& c) {
  std::vector<std::string> v{
      std::string(locale), std::string(versionKey), c.calendar, c.datePattern, c.timePattern, c.am, c.pm};
  for (const auto& digit : c.digits) v.push_back(digit);
  return v;
}

std::string Body(const std::vector<std::string>& values) {
  std::string body(kMagic);
  body += '\n';
  for (const auto& v : values) body += Hex(v) + '\n';
  return body;
}

std::optional<std::string> ReadSmallFile(const std::filesystem::path& path) {
  // Never through a link, never waiting on a FIFO or a device.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  std::optional<std::string> out;
  if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size > 0 &&
      static_cast<std::size_t>(st.st_size) <= kMaxSize) {
    std::string bytes(static_cast<std::size_t>(st.st_size), '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    // A file that shrank while being read gives nothing rather than a partial text.
    if (got == bytes.size()) out = std::move(bytes);
  }
  ::close(fd);
  return out;
}

}  // namespace

std::filesystem::path ShortFormatCache::EntryPath(std::string_view locale) const {
  // The locale names the file only through its hash: no text of the environment becomes a path.
  return _folder / fmt::format("short-formats-{:016x}.txt", Hash(locale));
}

std::optional<ShortFormatCulture> ShortFormatCache::Load(std::string_view locale,
                                                         std::string_view versionKey) const {
  const auto bytes = ReadSmallFile(EntryPath(locale));
  if (!bytes) return std::nullopt;
  // The search starts before the final newline, so it finds the one that ends the body; the
  // checksum lies between the two.
  const std::size_t last = bytes->rfind('\n', bytes->size() >= 2 ? bytes->size() - 2 : 0);
  if (last == std::string::npos || bytes->back() != '\n') return std::nullopt;
  const std::string_view body(bytes->data(), last + 1);
  const std::string_view sum(bytes->data() + last + 1, bytes->size() - last - 2);
  if (sum != fmt::format("{:016x}", Hash(body))) return std::nullopt;

  std::vector<std::string> values;
  std::size_t at = 0;
  bool first = true;
  while (at < body.size()) {
    const std::size_t end = body.find('\n', at);
    const std::string_view line = body.substr(at, end - at);
    at = end + 1;
    if (first) {
      if (line != kMagic) return std::nullopt;
      first = false;
      continue;
    }
    auto value = Unhex(line);
    if (!value) return std::nullopt;
    values.push_back(std::move(*value));
  }
  // The stored locale guards against two locales sharing a hash; the version drops entries made
  // with another ICU.
  if (values.size() != 17 || values[0] != locale || values[1] != versionKey) return std::nullopt;
  ShortFormatCulture c;
  c.calendar = values[2];
  c.datePattern = values[3];
  c.timePattern = values[4];
  c.am = values[5];
  c.pm = values[6];
  for (std::size_t i = 0; i < 10; ++i) {
    c.digits[i] = values[7 + i];
    if (c.digits[i].empty()) return std::nullopt;
  }
  return c;
}

bool ShortFormatCache::Store(std::string_view locale, std::string_view versionKey,
                             const ShortFormatCulture& culture) const {
  std::error_code ec;
  std::filesystem::create_directories(_folder, ec);
  if (ec) return false;
  std::string bytes = Body(Values(locale, versionKey, culture));
  // The hash is taken before the append, so it covers the marker and every value but not itself.
  bytes += fmt::format("{:016x}\n", Hash(bytes));
  const auto path = EntryPath(locale);
  auto temp = path;
  // Written beside the entry and then renamed over it, so a reader meets either the old entry or
  // the complete new one. The process id keeps processes apart; threads share the name, and
  // CultureFor calls this under its lock.
  temp += fmt::format(".{}.tmp", ::getpid());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // close comes first so that the descriptor is released even after a short write, and its own
  // error also counts as failure.
  const bool written = ::close(fd) == 0 && done == bytes.size();
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return false;
  }
  return true;
}

}  // namespace brelvin
