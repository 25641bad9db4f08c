#include "core/localization/ShortDateTime.h"

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/timezone.h>
#include <unicode/unistr.h>

#include <memory>

namespace brelvin {

namespace {

std::string Format(DateTime value, std::string_view locale, std::string_view timeZone, bool date) {
  const icu::Locale culture(std::string(locale).c_str());
  std::unique_ptr<icu::DateFormat> format(
      date ? icu::DateFormat::createDateInstance(icu::DateFormat::kShort, culture)
           : icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, culture));
  if (!format) return {};
  if (!timeZone.empty())
    format->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(
        icu::StringPiece(timeZone.data(), static_cast<std::int32_t>(timeZone.size())))));
  icu::UnicodeString text;
  format->format(static_cast<UDate>(value.time_since_epoch().count()), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string FormatShortDate(DateTime value, std::string_view locale, std::string_view timeZone) {
  return Format(value, locale, timeZone, true);
}

std::string FormatShortTime(DateTime value, std::string_view locale, std::string_view timeZone) {
  return Format(value, locale, timeZone, false);
}

}  // namespace brelvin
