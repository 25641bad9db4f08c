/*
 * Turns millisecond instants into local-time text and back. Formatting splits the instant into
 * whole seconds and milliseconds and asks the C library for the local fields and offset. Parsing
 * walks the text once with a single position that Digits and Expect check and advance, then
 * subtracts the offset, so its result does not depend on the device's own zone.
 */
#include "core/persistence/DateTime.h"

#include <fmt/core.h>

#include <cctype>
#include <ctime>
#include <stdexcept>

namespace brelvin {

DateTime Now() {
  return std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
}

std::string FormatRoundTrip(DateTime value) {
  using namespace std::chrono;
  const auto ms = value.time_since_epoch().count();
  auto secs = static_cast<std::time_t>(ms / 1000);
  int millis = static_cast<int>(ms % 1000);
  // Division truncates toward zero, so an instant before 1970 leaves a negative remainder: -1 ms
  // gives second 0 and -1, corrected here to second -1 and 999 ms.
  if (millis < 0) {
    millis += 1000;
    --secs;
  }
  std::tm local{};
  localtime_r(&secs, &local);
  const long offset = local.tm_gmtoff;
  const char sign = offset < 0 ? '-' : '+';
  // The sign is printed separately, so hours and minutes must come from the magnitude: -12600 s
  // prints as "-03:30".
  const long abs = offset < 0 ? -offset : offset;
  return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}{}{:02}:{:02}", local.tm_year + 1900,
                     local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, millis, sign,
                     abs / 3600, (abs % 3600) / 60);
}

namespace {

// Reads exactly `count` digits at `pos` and moves past them; throws if the text ends early or
// another character appears.
int Digits(std::string_view text, std::size_t& pos, std::size_t count) {
  if (pos + count > text.size()) throw std::invalid_argument("date too short");
  int v = 0;
  for (std::size_t i = 0; i < count; ++i) {
    const char c = text[pos + i];
    if (!std::isdigit(static_cast<unsigned char>(c))) throw std::invalid_argument("not a date");
    v = v * 10 + (c - '0');
  }
  pos += count;
  return v;
}

void Expect(std::string_view text, std::size_t& pos, char c) {
  if (pos >= text.size() || text[pos] != c) throw std::invalid_argument("not a date");
  ++pos;
}

}  // namespace

DateTime ParseRoundTrip(std::string_view text) {
  using namespace std::chrono;
  std::size_t pos = 0;
  const int year = Digits(text, pos, 4);
  Expect(text, pos, '-');
  const int month = Digits(text, pos, 2);
  Expect(text, pos, '-');
  const int day = Digits(text, pos, 2);
  Expect(text, pos, 'T');
  const int hour = Digits(text, pos, 2);
  Expect(text, pos, ':');
  const int minute = Digits(text, pos, 2);
  Expect(text, pos, ':');
  const int second = Digits(text, pos, 2);
  int millis = 0;
  if (pos < text.size() && text[pos] == '.') {
    ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) ++pos;
    // Between one and seven fraction digits are accepted, but only the first three count: ".5" is
    // 500 ms and ".1234567" is 123 ms.
    if (pos == start || pos - start > 7) throw std::invalid_argument("bad fraction of a second");
    std::string_view frac = text.substr(start, pos - start);
    for (std::size_t i = 0; i < 3; ++i) millis = millis * 10 + (i < frac.size() ? frac[i] - '0' : 0);
  }
  long offsetSeconds = 0;
  if (pos < text.size()) {
    if (text[pos] == 'Z') {
      ++pos;
    } else if (text[pos] == '+' || text[pos] == '-') {
      const int sign = text[pos] == '-' ? -1 : 1;
      ++pos;
      const int oh = Digits(text, pos, 2);
      Expect(text, pos, ':');
      const int om = Digits(text, pos, 2);
      if (oh > 14 || om > 59) throw std::invalid_argument("bad offset");
      offsetSeconds = sign * (oh * 3600L + om * 60L);
    } else {
      throw std::invalid_argument("not a date");
    }
  }
  // No offset: no zone named, taken as UTC (offsetSeconds stays 0).
  if (pos != text.size()) throw std::invalid_argument("trailing characters after a date");
  const year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                           std::chrono::day{static_cast<unsigned>(day)}};
  // ok() refuses days the month does not have, such as 30 February. Second 60 is let through for
  // leap seconds and lands on the start of the next minute.
  if (!ymd.ok() || hour > 23 || minute > 59 || second > 60) throw std::invalid_argument("not a valid date");
  const sys_days days{ymd};
  // Local time is UTC plus the offset, so the offset is taken away: 10:04:05+01:00 becomes
  // 09:04:05 UTC.
  const auto instant =
      days + hours{hour} + minutes{minute} + seconds{second} + milliseconds{millis} - seconds{offsetSeconds};
  return time_point_cast<milliseconds>(instant);
}

}  // namespace brelvin
