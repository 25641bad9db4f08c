#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace brelvin {

// What a culture's short date and time formats are made of, as ICU gives them.
struct ShortFormatCulture {
  std::string datePattern;
  std::string timePattern;
  std::string am;
  std::string pm;
  std::array<std::string, 10> digits;
  // Only Gregorian cultures can be formatted without ICU.
  std::string calendar;
};

// ICU, opened by its soname on the first call that needs it (never at start-up) and used through its C API.
// Not linked: a start that finds its culture in the cache maps none of it.
class IcuLibrary {
 public:
  // Opens ICU if it is not yet open; false when it cannot be opened (Error() says why).
  static bool Available();
  static bool IsOpen();
  static const std::string& Error();
  // The file name the program opens ICU by ("libicui18n.so.72").
  static const char* Soname();
  // "72.1" and the identity of the library files this program would open; changes with any ICU update.
  static std::string VersionKey();

  // The culture's short date (or time) text of `millis` since the epoch, in `timeZone` (the device's when
  // empty); nullopt when ICU is not available or refuses the culture.
  static std::optional<std::string> Format(std::int64_t millis, std::string_view locale,
                                           std::string_view timeZone, bool date);
  static std::optional<ShortFormatCulture> Culture(std::string_view locale);
};

}  // namespace brelvin
