#pragma once

#include "core/persistence/DateTime.h"

#include <string>
#include <string_view>

namespace brelvin {

// A date and a time in a culture's short formats ("24/12/2026" and "20:41" in fr_FR, "12/24/26" and
// "8:41 PM" in en_US). `locale` is a platform locale ("fr_FR", "en"); `timeZone` an Olson name, the device's
// own zone when empty.
std::string FormatShortDate(DateTime value, std::string_view locale, std::string_view timeZone = {});
std::string FormatShortTime(DateTime value, std::string_view locale, std::string_view timeZone = {});

}  // namespace brelvin
