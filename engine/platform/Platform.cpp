#include "engine/platform/Platform.h"

#include "engine/log/Log.h"

#include <fcntl.h>
#include <fmt/core.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <random>
#include <stdexcept>
#include <system_error>

namespace engine {
namespace {
std::string Lower(std::string_view s) {
  std::string out(s);
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}
}  // namespace

Platform::Platform() = default;
Platform::~Platform() = default;

bool Platform::FileExists(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::optional<std::string> Platform::ReadAllBytes(const std::filesystem::path& path) {
  // Without blocking: a FIFO or a device would otherwise hang the app in open() or read().
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  // Straight into a string of the file's size: grown read by read, it would copy the bytes again at each
  // doubling and keep up to twice their room for as long as they are kept (a font's, the whole run). What
  // the file holds beyond the size it had when opened is still read, through the spill buffer.
  std::string out;
  if (st.st_size > 0) out.resize(static_cast<std::size_t>(st.st_size));
  std::size_t filled = 0;
  char spill[16384];
  for (;;) {
    const bool intoOut = filled < out.size();
    const ssize_t n =
        intoOut ? ::read(fd, out.data() + filled, out.size() - filled) : ::read(fd, spill, sizeof spill);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return std::nullopt;
    }
    if (n == 0) break;
    if (intoOut) {
      filled += static_cast<std::size_t>(n);
    } else {
      out.append(spill, static_cast<std::size_t>(n));
      filled = out.size();
    }
  }
  ::close(fd);
  out.resize(filled);
  return out;
}

namespace {

// A name next to `path` that nothing uses yet; the file is created there with O_EXCL, so an entry that
// appears in between is never written into.
int CreateTemporaryNextTo(const std::filesystem::path& path, std::filesystem::path& temp, unsigned mode) {
  // One per thread: the sprite cache's writer and the start's own threads write files alongside this one.
  thread_local std::mt19937_64 random{std::random_device{}()};
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp = fmt::format("{}.tmp-{:016x}", path.string(), random());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode);
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

bool WriteAndSync(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t n = ::write(fd, bytes.data(), bytes.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return false;
    if (n == 0) {
      errno = ENOSPC;
      return false;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return ::fsync(fd) == 0;
}

}  // namespace

bool Platform::WriteAllBytes(const std::filesystem::path& path, std::string_view bytes) {
  // Only a regular file is ever replaced. The rename below would take the place of a link, a FIFO or a
  // device node: gone, though the app never made it.
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    Log::Error(
        "Cannot write {}: it is not a regular file (a link, a folder or a device), and it is left as it is",
        path.string());
    return false;
  }
  // The bytes go to a temporary file of our own first, so a full disk costs the new file and never the old.
  if (!ReplaceFile(path, 0644, [&](int fd) { return WriteAndSync(fd, bytes); })) {
    Log::Error("Cannot write {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  std::filesystem::path folder = path.parent_path();
  if (folder.empty()) folder = ".";
  if (const int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

bool Platform::ReplaceFile(const std::filesystem::path& path, unsigned mode,
                           const std::function<bool(int fd)>& write) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    errno = EEXIST;
    return false;
  }
  std::filesystem::path temp;
  const int fd = CreateTemporaryNextTo(path, temp, mode);
  if (fd < 0) return false;
  bool ok = write(fd);
  int error = ok ? 0 : errno;
  // A full disk may show only at close; Linux releases the descriptor even when close reports EINTR.
  if (::close(fd) != 0 && errno != EINTR && ok) {
    ok = false;
    error = errno;
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    error = errno;
  }
  if (!ok) {
    ::unlink(temp.c_str());  // ours: created above with O_EXCL
    errno = error;
  }
  return ok;
}

std::string_view Platform::Version() {
  return BRELVIN_VERSION;
}

void Platform::RequestQuit() {
  _quitRequested = true;
}

void Platform::NotifyPause(bool paused) {
  if (_paused == paused) return;
  _paused = paused;
  _pause.OnNext(paused);
}

void Platform::NotifyQuit() {
  if (_quitNotified) return;
  _quitNotified = true;
  _quitRequested = true;
  _quit.OnNext(rx::Unit{});
}

Rect Platform::SafeArea() const {
  const ScreenSize s = GetScreenSize();
  return Rect{0, 0, static_cast<float>(s.width), static_cast<float>(s.height)};
}

void Platform::SetTargetFrameRate(int framesPerSecond) {
  _targetFrameRate = framesPerSecond;
}

void Platform::SetVSync(bool on) {
  if (_vsync == on) return;
  _vsync = on;
  OnVSyncChanged(on);
}

bool Platform::IsOpenableUrl(std::string_view url) {
  // A scheme, then something: "https://…", "mailto:…". Anything else could be read by the opener as an
  // option or a local path.
  const auto colon = url.find(':');
  if (colon == std::string_view::npos || colon == 0 || colon + 1 >= url.size()) return false;
  if (!std::isalpha(static_cast<unsigned char>(url[0]))) return false;
  for (std::size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(url[i]);
    if (!std::isalnum(c) && c != '+' && c != '-' && c != '.') return false;
  }
  for (const char c : url)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return false;
  return true;
}

LanguageChoice ChooseLanguage(const std::vector<std::pair<std::string, std::string>>& preferred) {
  for (const auto& [language, country] : preferred) {
    const std::string lang = Lower(language);
    // "C" and "POSIX" name no language at all.
    if (lang.empty() || lang == "c" || lang == "posix") continue;
    if (country.empty()) return {lang, lang};
    return {lang, lang + "_" + country};
  }
  return {"en", "en"};
}

void Platform::ResolveLanguage(const std::vector<std::pair<std::string, std::string>>& preferred,
                               const std::optional<std::string>& overrideLanguage) {
  LanguageChoice device = ChooseLanguage(preferred);
  if (!overrideLanguage) {
    SetLanguage(device.language, device.locale);
    return;
  }
  const std::string lang = Lower(*overrideLanguage);
  // Keep the device's region when it speaks the language asked for, so dates still read as the user expects.
  SetLanguage(lang, device.language == lang ? device.locale : lang);
}

void Platform::SetLanguage(std::string language, std::string locale) {
  _language = std::move(language);
  _locale = std::move(locale);
}

}  // namespace engine
