/*
 * Formats dates and times and reads a locale's short-format conventions through ICU, which is
 * opened with dlopen on first need. Library() fills one shared table of function pointers, and the
 * helpers call ICU through it. Format and Culture give no value unless that table is complete;
 * otherwise they open date formats with Open, leave closing to Closer and read strings through
 * Text, which turns ICU's UTF-16 into UTF-8. IsOpen, Soname and VersionKey do not go through
 * Library(), so calling them never loads ICU.
 */
#include "core/localization/IcuLibrary.h"

// Only ICU's C API: its declarations and its renaming macros, which give the versioned symbol names.
#define U_SHOW_CPLUSPLUS_API 0
#include <unicode/ucal.h>
#include <unicode/udat.h>
#include <unicode/unum.h>
#include <unicode/ustring.h>
#include <unicode/uvernum.h>

#include <dlfcn.h>
#include <sys/stat.h>

#include <atomic>
#include <mutex>
#include <vector>

#include <fmt/format.h>

namespace brelvin {
namespace {

// Two levels are needed: # quotes its argument unexpanded, so using this one directly would give
// "udat_open" without the version suffix.
#define BRELVIN_ICU_QUOTE2(x) #x
// `udat_open` is a macro of ICU's headers that names the symbol of this version (`udat_open_72`).
#define BRELVIN_ICU_SYMBOL(f) BRELVIN_ICU_QUOTE2(f)

// The pointer types come from ICU's own declarations, so calls are checked against the headers.
// The pointers may be used only when ok is true; otherwise error tells the first thing that
// failed.
struct Functions {
  void* i18n = nullptr;
  std::string error;
  decltype(&udat_open) open = nullptr;
  decltype(&udat_close) close = nullptr;
  decltype(&udat_format) format = nullptr;
  decltype(&udat_toPattern) toPattern = nullptr;
  decltype(&udat_getSymbols) getSymbols = nullptr;
  decltype(&udat_getCalendar) getCalendar = nullptr;
  decltype(&udat_getNumberFormat) getNumberFormat = nullptr;
  decltype(&ucal_getType) calendarType = nullptr;
  decltype(&unum_getSymbol) numberSymbol = nullptr;
  decltype(&u_strToUTF8) toUtf8 = nullptr;
  decltype(&u_strFromUTF8) fromUtf8 = nullptr;
  bool ok = false;
};

// Only the first missing name is kept in error; later lookups still run but do not overwrite it.
template <typename F>
void Resolve(void* handle, const char* name, F& out, std::string& error) {
  out = reinterpret_cast<F>(::dlsym(handle, name));
  if (!out && error.empty()) error = std::string("ICU lacks ") + name;
}

// Kept outside Library() so that IsOpen can read it without causing the load.
std::atomic<bool> g_open{false};

const Functions& Library() {
  static Functions f;
  static std::once_flag once;
  // Runs once even with several threads calling, and a failure is remembered rather than retried.
  // The handle is not closed here, so the pointers stay valid.
  std::call_once(once, [] {
    // RTLD_NOW makes unresolved symbols fail here instead of at a later call; RTLD_LOCAL keeps
    // ICU's symbols from serving libraries loaded afterwards.
    f.i18n = ::dlopen(BRELVIN_ICU_I18N_SONAME, RTLD_NOW | RTLD_LOCAL);
    if (!f.i18n) {
      const char* why = ::dlerror();
      f.error = std::string("cannot open " BRELVIN_ICU_I18N_SONAME ": ") + (why ? why : "unknown error");
      return;
    }
    // The i18n library's own dependencies (ICU's common library) answer for the u_ functions.
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(udat_open), f.open, f.error);
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(udat_close), f.close, f.error);
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(udat_format), f.format, f.error);
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(udat_toPattern), f.toPattern, f.error);
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(udat_getSymbols), f.getSymbols, f.error);
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(udat_getCalendar), f.getCalendar, f.error);
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(udat_getNumberFormat), f.getNumberFormat, f.error);
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(ucal_getType), f.calendarType, f.error);
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(unum_getSymbol), f.numberSymbol, f.error);
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(u_strToUTF8), f.toUtf8, f.error);
    Resolve(f.i18n, BRELVIN_ICU_SYMBOL(u_strFromUTF8), f.fromUtf8, f.error);
    f.ok = f.error.empty();
    // Set even when a symbol was missing, since the library is loaded by then; ok is what tells
    // whether it can be used.
    g_open = true;
  });
  return f;
}

std::string ToUtf8(const Functions& f, const UChar* text, std::int32_t length) {
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t needed = 0;
  // A first call without a buffer only measures. It reports an overflow for non-empty text, which
  // is expected here: "é" is one UTF-16 unit but needs 2 bytes.
  f.toUtf8(nullptr, 0, &needed, text, length, &status);
  if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status)) return {};
  std::string out(static_cast<std::size_t>(needed), '\0');
  // ICU functions do nothing when handed a failed status, so the overflow must be cleared before
  // the real conversion. The exact-size buffer leaves no room for a terminator, which ICU reports
  // as a warning, not a failure.
  status = U_ZERO_ERROR;
  f.toUtf8(out.data(), needed, &needed, text, length, &status);
  if (U_FAILURE(status)) return {};
  return out;
}

std::u16string FromUtf8(const Functions& f, std::string_view text) {
  // UTF-16 never takes more units than UTF-8 takes bytes, so this is enough, with one more for the
  // terminator: "UTC" gets 4 units and is cut back to 3.
  std::u16string out(text.size() + 1, u'\0');
  UErrorCode status = U_ZERO_ERROR;
  std::int32_t length = 0;
  f.fromUtf8(out.data(), static_cast<std::int32_t>(out.size()), &length, text.data(),
             static_cast<std::int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return {};
  out.resize(static_cast<std::size_t>(length));
  return out;
}

// Reads an ICU string through `call(buffer, capacity, status)`, growing the buffer when it was too small.
template <typename Call>
std::optional<std::string> Text(const Functions& f, Call call) {
  // Most strings should fit at once. On overflow ICU returns the full length, so a 70-unit text
  // gets 71 units on the second attempt; a second overflow gives no value.
  std::vector<UChar> buffer(64);
  for (int attempt = 0; attempt < 2; ++attempt) {
    UErrorCode status = U_ZERO_ERROR;
    const std::int32_t n = call(buffer.data(), static_cast<std::int32_t>(buffer.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR) {
      buffer.resize(static_cast<std::size_t>(n) + 1);
      continue;
    }
    if (U_FAILURE(status)) return std::nullopt;
    return ToUtf8(f, buffer.data(), n);
  }
  return std::nullopt;
}

// Closes the format on every return path, and tolerates a null one from a failed Open. Each format
// must have a single Closer, as a copy would close it twice.
struct Closer {
  const Functions* f;
  UDateFormat* format;
  ~Closer() {
    if (format) f->close(format);
  }
};

// ICU takes the time style before the date style, hence UDAT_NONE first for a date. An empty
// timeZone passes null, which selects ICU's default zone; otherwise -1 tells ICU the zone is
// null-terminated. The caller owns the result, which is null on failure.
UDateFormat* Open(const Functions& f, std::string_view locale, std::string_view timeZone, bool date) {
  // Copied because a string_view need not end in a null, which udat_open expects of the locale.
  const std::string culture(locale);
  std::u16string zone;
  if (!timeZone.empty()) zone = FromUtf8(f, timeZone);
  UErrorCode status = U_ZERO_ERROR;
  UDateFormat* format =
      f.open(date ? UDAT_NONE : UDAT_SHORT, date ? UDAT_SHORT : UDAT_NONE, culture.c_str(),
             timeZone.empty() ? nullptr : zone.c_str(), timeZone.empty() ? 0 : -1, nullptr, 0, &status);
  if (U_FAILURE(status)) {
    if (format) f.close(format);
    return nullptr;
  }
  return format;
}

// Identifies a file by device, inode, size and modification time without reading its contents; "-"
// stands for one that cannot be examined.
std::string FileKey(const char* path) {
  struct stat st {};
  if (::stat(path, &st) != 0) return "-";
  return fmt::format("{:x}.{:x}.{:x}.{:x}", static_cast<std::uint64_t>(st.st_dev),
                     static_cast<std::uint64_t>(st.st_ino), static_cast<std::uint64_t>(st.st_size),
                     static_cast<std::int64_t>(st.st_mtime));
}

}  // namespace

bool IcuLibrary::Available() {
  return Library().ok;
}

bool IcuLibrary::IsOpen() {
  return g_open;
}

const std::string& IcuLibrary::Error() {
  return Library().error;
}

const char* IcuLibrary::Soname() {
  return BRELVIN_ICU_I18N_SONAME;
}

// Joins the version of the headers compiled against with the identity of the library and data
// files on disk, so replacing either file normally changes the key.
std::string IcuLibrary::VersionKey() {
  return std::string(U_ICU_VERSION) + " " + FileKey(BRELVIN_ICU_DIR "/" BRELVIN_ICU_I18N_SONAME) + " " +
         FileKey(BRELVIN_ICU_DIR "/" BRELVIN_ICU_DATA_SONAME);
}

std::optional<std::string> IcuLibrary::Format(std::int64_t millis, std::string_view locale,
                                              std::string_view timeZone, bool date) {
  const Functions& f = Library();
  if (!f.ok) return std::nullopt;
  Closer format{&f, Open(f, locale, timeZone, date)};
  if (!format.format) return std::nullopt;
  return Text(f, [&](UChar* out, std::int32_t capacity, UErrorCode* status) {
    // UDate is a double counting milliseconds since 1970 in UTC, so millis needs no scaling. The
    // null argument declines ICU's field position.
    return f.format(format.format, static_cast<UDate>(millis), out, capacity, nullptr, status);
  });
}

std::optional<ShortFormatCulture> IcuLibrary::Culture(std::string_view locale) {
  const Functions& f = Library();
  if (!f.ok) return std::nullopt;
  // In UTC: none of what is read depends on the zone, and the device's need not be looked up.
  Closer date{&f, Open(f, locale, "UTC", true)};
  Closer time{&f, Open(f, locale, "UTC", false)};
  if (!date.format || !time.format) return std::nullopt;
  ShortFormatCulture culture;
  auto pattern = [&](UDateFormat* format) {
    return Text(f, [&](UChar* out, std::int32_t capacity, UErrorCode* status) {
      // false asks for the standard pattern letters rather than localized ones.
      return f.toPattern(format, false, out, capacity, status);
    });
  };
  auto symbol = [&](std::int32_t index) {
    return Text(f, [&](UChar* out, std::int32_t capacity, UErrorCode* status) {
      return f.getSymbols(time.format, UDAT_AM_PMS, index, out, capacity, status);
    });
  };
  auto datePattern = pattern(date.format), timePattern = pattern(time.format);
  // ICU lists the AM marker at index 0 and the PM marker at 1.
  auto am = symbol(0), pm = symbol(1);
  if (!datePattern || !timePattern || !am || !pm) return std::nullopt;
  culture.datePattern = *datePattern;
  culture.timePattern = *timePattern;
  culture.am = *am;
  culture.pm = *pm;
  static constexpr UNumberFormatSymbol kDigits[10] = {
      UNUM_ZERO_DIGIT_SYMBOL,  UNUM_ONE_DIGIT_SYMBOL,  UNUM_TWO_DIGIT_SYMBOL, UNUM_THREE_DIGIT_SYMBOL,
      UNUM_FOUR_DIGIT_SYMBOL,  UNUM_FIVE_DIGIT_SYMBOL, UNUM_SIX_DIGIT_SYMBOL, UNUM_SEVEN_DIGIT_SYMBOL,
      UNUM_EIGHT_DIGIT_SYMBOL, UNUM_NINE_DIGIT_SYMBOL};
  // Both formats must count in the same digits for one list of them to serve.
  for (UDateFormat* format : {date.format, time.format}) {
    // Still owned by the date format, so it must not be closed here, nor used after the Closer has
    // run.
    const UNumberFormat* numbers = f.getNumberFormat(format);
    if (!numbers) return std::nullopt;
    for (std::size_t i = 0; i < 10; ++i) {
      auto digit = Text(f, [&](UChar* out, std::int32_t capacity, UErrorCode* status) {
        return f.numberSymbol(numbers, kDigits[i], out, capacity, status);
      });
      if (!digit || digit->empty()) return std::nullopt;
      // The first pass, over the date format, fills the list; the second only compares the time
      // format's digits with it, and one difference rejects the culture.
      if (format == date.format)
        culture.digits[i] = *digit;
      else if (culture.digits[i] != *digit)
        return std::nullopt;
    }
  }
  // Unlike the digits, a calendar that cannot be read or differs between the formats does not
  // reject the culture: "gregorian" followed by "buddhist" leaves "?".
  for (UDateFormat* format : {date.format, time.format}) {
    UErrorCode status = U_ZERO_ERROR;
    const char* type = f.calendarType(f.getCalendar(format), &status);
    const std::string name = U_SUCCESS(status) && type ? type : "?";
    if (culture.calendar.empty())
      culture.calendar = name;
    else if (culture.calendar != name)
      culture.calendar = "?";
  }
  return culture;
}

}  // namespace brelvin
