/*
 * Checks that an instant is written as local time with its offset and read back as the same
 * instant, to the millisecond. The local zone belongs to the whole process, so the fixture sets it
 * for each test that depends on it and restores it afterwards.
 */
#include "core/persistence/DateTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>

namespace {

using brelvin::DateTime;
using brelvin::FormatRoundTrip;
using brelvin::ParseRoundTrip;
using namespace std::chrono;

// Runs the test body in a given time zone and puts the process's zone back afterwards.
class InZone : public testing::Test {
 protected:
  void SetUp() override {
    // Stays empty when TZ was not set, so that TearDown can remove the variable instead of leaving
    // it blank.
    if (const char* tz = std::getenv("TZ")) _saved = tz;
  }
  void TearDown() override {
    if (_saved)
      setenv("TZ", _saved->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }
  // tzset makes the C library take up the new TZ; a change of the variable alone may go unnoticed.
  static void Zone(const char* tz) {
    setenv("TZ", tz, 1);
    tzset();
  }
  static DateTime Utc(int y, unsigned mo, unsigned d, int h, int mi, int s, int ms) {
    return time_point_cast<milliseconds>(sys_days{year{y} / month{mo} / day{d}} + hours{h} + minutes{mi} +
                                         seconds{s} + milliseconds{ms});
  }

 private:
  std::optional<std::string> _saved;
};

TEST_F(InZone, FormatsLocalTimeWithMillisecondsAndTheOffsetOfThatDay) {
  Zone("CET-1CEST,M3.5.0,M10.5.0/3");  // Paris rules, written out so that no zone database is needed
  EXPECT_EQ(FormatRoundTrip(Utc(2026, 12, 23, 9, 4, 5, 120)), "2026-12-23T10:04:05.120+01:00");
  EXPECT_EQ(FormatRoundTrip(Utc(2026, 7, 1, 22, 30, 0, 7)), "2026-07-02T00:30:00.007+02:00");
  Zone("NST+3:30");
  // POSIX zone strings count west of UTC as positive, so "NST+3:30" gives the offset -03:30.
  EXPECT_EQ(FormatRoundTrip(Utc(2026, 1, 1, 0, 0, 0, 0)), "2025-12-31T20:30:00.000-03:30");
  Zone("UTC0");
  // One millisecond before the epoch is a negative count; it must round down to second 59 with 999
  // ms, not towards zero.
  EXPECT_EQ(FormatRoundTrip(Utc(1969, 12, 31, 23, 59, 59, 999)), "1969-12-31T23:59:59.999+00:00");
}

TEST_F(InZone, ReadsBackTheSameInstantInAnyZone) {
  Zone("CET-1CEST,M3.5.0,M10.5.0/3");
  const DateTime t = Utc(2026, 3, 29, 0, 59, 59, 999);  // one millisecond before the switch to summer time
  const std::string text = FormatRoundTrip(t);
  Zone("NST+3:30");
  // The text carries +01:00 from the zone it was written in, so the zone in force while reading
  // must not matter.
  EXPECT_EQ(ParseRoundTrip(text), t);
  EXPECT_EQ(ParseRoundTrip(FormatRoundTrip(t + milliseconds{1})), t + milliseconds{1});
}

TEST_F(InZone, ATimeWithoutOffsetIsTakenAsUtc) {
  Zone("CET-1CEST,M3.5.0,M10.5.0/3");
  EXPECT_EQ(ParseRoundTrip("2026-12-23T09:04:05.120"), Utc(2026, 12, 23, 9, 4, 5, 120));
  EXPECT_EQ(ParseRoundTrip("2026-12-23T09:04:05Z"), Utc(2026, 12, 23, 9, 4, 5, 0));
  // More digits of the second than milliseconds: the extra ones are dropped, not rounded.
  EXPECT_EQ(ParseRoundTrip("2026-12-23T09:04:05.1239999+00:00"), Utc(2026, 12, 23, 9, 4, 5, 123));
  EXPECT_EQ(FormatRoundTrip(ParseRoundTrip("2026-12-23T09:04:05.120")), "2026-12-23T10:04:05.120+01:00");
}

// Most of these are one slip away from a valid text: a day that does not exist, hour 24, a point
// without digits, an offset without minutes, a signed year. Seven digits of a second are accepted
// above; eight are refused here.
TEST(DateTime, RefusesTextsThatAreNotSuchADate) {
  for (const char* bad :
       {"", "2026-12-23", "2026-12-23 10:04:05", "2026-02-30T10:04:05.000+01:00",
        "2026-12-23T24:00:00.000+00:00", "2026-12-23T10:04:05.000+01:00x", "2026-12-23T10:04:05.",
        "2026-12-23T10:04:05.000+15:00", "2026-12-23T10:04:05.000+01", "+026-12-23T10:04:05",
        "2026-12-23T10:04:05.12345678Z"})
    EXPECT_THROW(ParseRoundTrip(bad), std::invalid_argument) << bad;
}

}  // namespace
