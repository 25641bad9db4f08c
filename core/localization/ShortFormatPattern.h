#pragma once

#include "core/localization/IcuLibrary.h"

#include <optional>
#include <string>
#include <string_view>

namespace brelvin {

// A Gregorian instant broken down in its zone.
struct CalendarFields {
  int year = 1970;
  int month = 1;  // 1-12
  int day = 1;
  int hour = 0;  // 0-23
  int minute = 0;
};

// `pattern` (a culture's short date or time pattern, in ICU's letters) filled in from `fields` with the
// culture's digits and AM/PM symbols. nullopt for a letter short formats do not use: ICU must format it.
std::optional<std::string> FormatShortPattern(std::string_view pattern, const CalendarFields& fields,
                                              const ShortFormatCulture& culture);

}  // namespace brelvin
