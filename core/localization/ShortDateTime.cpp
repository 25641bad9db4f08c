#include "core/localization/ShortDateTime.h"

#include "core/localization/IcuLibrary.h"
#include "core/localization/ShortFormatCache.h"
#include "core/localization/ShortFormatPattern.h"
#include "engine/log/Log.h"
#include "engine/render/SpriteDiskCache.h"

#include <sys/stat.h>

#include <atomic>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>

#include <fmt/format.h>

namespace brelvin {
namespace {

// Instants the formatter must render exactly as ICU does before a culture is remembered: both halves of the
// day, its ends, one-digit days and months, two centuries.
constexpr std::int64_t kProbes[] = {
    1798207500000,  // 2026-12-25 14:05
    946684800000,   // 2000-01-01 00:00
    4092599220000,  // 2099-09-09 01:07
    1772712000000,  // 2026-03-05 12:00
    1793491140000,  // 2026-10-31 23:59
};

std::optional<CalendarFields> Fields(std::int64_t millis, bool local) {
  std::time_t seconds = static_cast<std::time_t>(millis / 1000 - (millis % 1000 < 0 ? 1 : 0));
  std::tm tm{};
  if (!(local ? ::localtime_r(&seconds, &tm) : ::gmtime_r(&seconds, &tm))) return std::nullopt;
  return CalendarFields{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min};
}

// The C library's local time, when it is sure to be the zone ICU would take as the device's: both read
// /etc/localtime when TZ is unset, and both take an Olson name in TZ from the system's zone files. A POSIX
// rule ("CET-1CEST,M3.5.0") or anything else is left to ICU.
std::optional<CalendarFields> LocalFields(std::int64_t millis) {
  if (const char* tz = std::getenv("TZ")) {
    std::string_view name(tz);
    if (name.starts_with(':')) name.remove_prefix(1);
    if (name.empty() || name.starts_with('/') || name.find("..") != std::string_view::npos)
      return std::nullopt;
    for (char c : name)
      if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '/' || c == '_' || c == '-' || c == '+'))
        return std::nullopt;
    struct stat st {};
    const std::string file = "/usr/share/zoneinfo/" + std::string(name);
    if (::stat(file.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  }
  ::tzset();
  return Fields(millis, true);
}

bool Agrees(std::string_view locale, const ShortFormatCulture& culture) {
  for (const std::int64_t probe : kProbes) {
    const auto fields = Fields(probe, false);
    if (!fields) return false;
    for (const bool date : {true, false}) {
      const auto ours =
          FormatShortPattern(date ? culture.datePattern : culture.timePattern, *fields, culture);
      if (!ours || ours != IcuLibrary::Format(probe, locale, "UTC", date)) return false;
    }
  }
  return true;
}

std::mutex g_mutex;
std::map<std::string, std::optional<ShortFormatCulture>, std::less<>> g_cultures;

// The culture's formats from memory, else its cache entry, else ICU (and then remembered on disk); nullopt
// when ICU must format this culture or cannot be opened.
std::optional<ShortFormatCulture> CultureFor(std::string_view locale) {
  if (locale.empty()) return std::nullopt;  // ICU's default culture: only ICU knows which it is
  const auto folder = engine::render::SpriteDiskCache::DefaultFolder();
  const std::string key = (folder ? folder->string() : std::string()) + '\n' + std::string(locale);
  std::lock_guard lock(g_mutex);
  if (auto it = g_cultures.find(key); it != g_cultures.end()) return it->second;
  const std::string version = IcuLibrary::VersionKey();
  std::optional<ShortFormatCulture> culture;
  if (folder) culture = ShortFormatCache(*folder).Load(locale, version);
  if (!culture && IcuLibrary::Available()) {
    culture = IcuLibrary::Culture(locale);
    if (culture) {
      // Remembered either way, so a culture our formatter cannot follow goes to ICU without asking again.
      if (culture->calendar == "gregorian" && !Agrees(locale, *culture)) culture->calendar = "icu";
      // A cache that cannot be written costs the next start ICU's time, nothing else.
      if (folder) ShortFormatCache(*folder).Store(locale, version, *culture);
    }
  }
  g_cultures.emplace(key, culture);
  return culture;
}

std::string Fallback(std::int64_t millis, bool date) {
  const auto f = Fields(millis, true).value_or(CalendarFields{});
  return date ? fmt::format("{:04}-{:02}-{:02}", f.year, f.month, f.day)
              : fmt::format("{:02}:{:02}", f.hour, f.minute);
}

std::string Format(DateTime value, std::string_view locale, std::string_view timeZone, bool date) {
  const std::int64_t millis = value.time_since_epoch().count();
  if (timeZone.empty()) {
    if (const auto fields = LocalFields(millis)) {
      if (const auto culture = CultureFor(locale); culture && culture->calendar == "gregorian") {
        if (auto text =
                FormatShortPattern(date ? culture->datePattern : culture->timePattern, *fields, *culture))
          return *text;
      }
    }
  }
  if (auto text = IcuLibrary::Format(millis, locale, timeZone, date)) return *text;
  static std::atomic<bool> warned{false};
  if (!warned.exchange(true)) {
    if (!IcuLibrary::Available())
      engine::Log::Warning(
          "ShortDateTime: ICU is not available ({}); dates and times are shown as 2026-12-25 14:05",
          IcuLibrary::Error());
    else
      engine::Log::Warning(
          "ShortDateTime: ICU cannot format for '{}'; dates and times are shown as 2026-12-25 14:05", locale);
  }
  return Fallback(millis, date);
}

}  // namespace

std::string FormatShortDate(DateTime value, std::string_view locale, std::string_view timeZone) {
  return Format(value, locale, timeZone, true);
}

std::string FormatShortTime(DateTime value, std::string_view locale, std::string_view timeZone) {
  return Format(value, locale, timeZone, false);
}

void PrepareShortFormats(std::string_view locale) {
  // A culture our formatter cannot follow (ICU's default one among them) is ICU's to format: opened, then.
  const auto culture = CultureFor(locale);
  if (!culture || culture->calendar != "gregorian") IcuLibrary::Available();
}

}  // namespace brelvin
