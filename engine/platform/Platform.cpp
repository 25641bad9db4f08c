#include "engine/platform/Platform.h"

#include "engine/log/Log.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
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
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return std::nullopt;
  std::string out;
  char buffer[16384];
  for (;;) {
    const std::size_t n = std::fread(buffer, 1, sizeof buffer, f);
    out.append(buffer, n);
    if (n < sizeof buffer) break;
  }
  const bool failed = std::ferror(f) != 0;
  std::fclose(f);
  if (failed) return std::nullopt;
  return out;
}

bool Platform::WriteAllBytes(const std::filesystem::path& path, std::string_view bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) {
    Log::Error("Cannot write {}: {}", path.string(), std::strerror(errno));
    return false;
  }
  const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // A full disk often shows only when the buffer is flushed, so the close counts as much as the write.
  const bool closed = std::fclose(f) == 0;
  if (!written || !closed) {
    Log::Error("Cannot write {}: {}", path.string(), std::strerror(errno));
    // A truncated file would read as garbage later; better none at all.
    std::remove(path.c_str());
    return false;
  }
  return true;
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
