/*
 * Expands a short date or time pattern into text in one left-to-right pass. FormatShortPattern
 * copies quoted text and other literals itself and hands each run of one repeated letter to
 * AppendField, which picks the calendar value and writes it through AppendNumber in the culture's
 * digits. A run that AppendField refuses ends the whole call with nullopt, so a half-built string
 * never reaches the caller.
 */
#include "core/localization/ShortFormatPattern.h"

namespace brelvin {
namespace {

bool IsLetter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// Width pads but never cuts: 5 at width 2 gives 05, while 2024 at width 1 stays 2024. The value
// must not be negative, since a minus sign would index outside the digits.
void AppendNumber(std::string& out, int value, int width, const ShortFormatCulture& culture) {
  std::string ascii = std::to_string(value);
  if (static_cast<int>(ascii.size()) < width)
    ascii.insert(0, static_cast<std::size_t>(width) - ascii.size(), '0');
  for (char c : ascii) out += culture.digits[static_cast<std::size_t>(c - '0')];
}

// One field of `count` letters `letter`; false when short formats do not use it.
bool AppendField(std::string& out, char letter, int count, const CalendarFields& f,
                 const ShortFormatCulture& culture) {
  const int hour12 = f.hour % 12;
  switch (letter) {
    case 'y':
      // Two letters keep the last two digits, so 2005 gives 05; four letters pad, so 987 gives
      // 0987.
      if (count == 2) return AppendNumber(out, f.year % 100, 2, culture), true;
      if (count == 1 || count == 4) return AppendNumber(out, f.year, count, culture), true;
      return false;
    case 'M':
      // Three or more letters fail before anything is appended.
      return count <= 2 && (AppendNumber(out, f.month, count, culture), true);
    case 'd':
      return count <= 2 && (AppendNumber(out, f.day, count, culture), true);
    case 'h':
      // Midnight (hour 0) gives 12 for h, 0 for H and K, and 24 for k; hour 13 gives 1 for h and
      // K.
      return count <= 2 && (AppendNumber(out, hour12 == 0 ? 12 : hour12, count, culture), true);
    case 'H':
      return count <= 2 && (AppendNumber(out, f.hour, count, culture), true);
    case 'K':
      return count <= 2 && (AppendNumber(out, hour12, count, culture), true);
    case 'k':
      return count <= 2 && (AppendNumber(out, f.hour == 0 ? 24 : f.hour, count, culture), true);
    case 'm':
      return count <= 2 && (AppendNumber(out, f.minute, count, culture), true);
    case 'a':
      if (count > 3) return false;
      out += f.hour < 12 ? culture.am : culture.pm;
      return true;
    default:
      return false;
  }
}

}  // namespace

std::optional<std::string> FormatShortPattern(std::string_view pattern, const CalendarFields& fields,
                                              const ShortFormatCulture& culture) {
  // Keeps the year within four digits and free of a sign, as AppendNumber needs.
  if (fields.year < 0 || fields.year > 9999) return std::nullopt;
  std::string out;
  std::size_t i = 0;
  while (i < pattern.size()) {
    const char c = pattern[i];
    if (c == '\'') {
      // '' is a quote, in or out of a quoted run; a quoted run is copied as it stands.
      if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
        out += '\'';
        i += 2;
        continue;
      }
      // Inside the run a doubled quote adds one quote and the run goes on, so 'o''clock' gives
      // o'clock.
      ++i;
      for (;;) {
        if (i >= pattern.size()) return std::nullopt;  // an unclosed quote: let ICU judge it
        if (pattern[i] == '\'') {
          if (i + 1 < pattern.size() && pattern[i + 1] == '\'') {
            out += '\'';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        out += pattern[i++];
      }
      continue;
    }
    if (IsLetter(c)) {
      std::size_t end = i;
      while (end < pattern.size() && pattern[end] == c) ++end;
      if (!AppendField(out, c, static_cast<int>(end - i), fields, culture)) return std::nullopt;
      i = end;
      continue;
    }
    out += c;  // any other byte, ICU's narrow spaces and marks included
    ++i;
  }
  return out;
}

}  // namespace brelvin
