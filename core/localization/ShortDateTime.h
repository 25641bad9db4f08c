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
// Finds the culture's short formats ahead of the first date shown: from the cache folder, else from ICU,
// which it then opens (and remembers them for the next start). A start runs it on a thread of its own while
// it builds its scene, so that the sheet's first line does not wait for ICU. Safe from any thread; logs
// nothing.
void PrepareShortFormats(std::string_view locale);

}  // namespace brelvin
