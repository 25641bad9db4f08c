/*
 * Checks that short dates and times read as ICU would write them, whether ICU formats them or a
 * cached culture entry supplies the pattern, and that they turn plain when ICU cannot be opened.
 * The pattern formatter is tested alone first, then the path from locale through cache to text,
 * with XDG_CACHE_HOME aimed at a temporary folder to control which entry exists. Where a fresh
 * process matters, a ShortDateTime test prepares the folder and starts this program again to run
 * one ShortDateTimeChild test, which skips itself in an ordinary run.
 */
#include "core/localization/IcuLibrary.h"
#include "core/localization/ShortDateTime.h"
#include "core/localization/ShortFormatCache.h"
#include "core/localization/ShortFormatPattern.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ProgramRun.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

namespace {

using brelvin::CalendarFields;
using brelvin::DateTime;
using brelvin::IcuLibrary;
using brelvin::ShortFormatCache;
using brelvin::ShortFormatCulture;
using testing_support::TempFolder;

// Sets a variable for the scope of one test (and the C library's zone with it).
class Environment {
 public:
  Environment(const char* name, const std::string& value) : _name(name) {
    // Copied before setenv, as the pointer from getenv need not survive a change to the
    // environment. Left empty when the variable was unset, which differs from set to nothing.
    if (const char* old = std::getenv(name)) _old = old;
    ::setenv(name, value.c_str(), 1);
    ::tzset();
  }
  // Locals die in reverse order, so nested settings unwind to the first value. tzset runs last to
  // read the TZ just put back.
  ~Environment() {
    if (_old)
      ::setenv(_name, _old->c_str(), 1);
    else
      ::unsetenv(_name);
    ::tzset();
  }
  Environment(const Environment&) = delete;
  Environment& operator=(const Environment&) = delete;

 private:
  // Only the pointer is kept, so the name must outlive the object; the tests pass literals.
  const char* _name;
  std::optional<std::string> _old;
};

// Takes milliseconds since the Unix epoch: 1798207500000, used in many tests below, is 2026-12-25
// 14:05 UTC.
DateTime At(std::int64_t millis) {
  return DateTime(std::chrono::milliseconds(millis));
}

// Reads to the end without asking for a size, which suits /proc files that report zero. A file
// that does not open gives an empty string.
std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

void Write(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

ShortFormatCulture Latin(std::string date, std::string time) {
  ShortFormatCulture c;
  c.datePattern = std::move(date);
  c.timePattern = std::move(time);
  c.am = "AM";
  c.pm = "PM";
  c.calendar = "gregorian";
  // Strings and not characters, because a digit of another script takes several bytes in UTF-8.
  for (int i = 0; i < 10; ++i)
    c.digits[static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('0' + i));
  return c;
}

TEST(ShortFormatPattern, FillsTheLettersShortFormatsUse) {
  const CalendarFields morning{2005, 3, 7, 0, 4}, evening{2026, 12, 25, 23, 59}, noon{2000, 1, 1, 12, 0};
  struct Case {
    const char* pattern;
    CalendarFields fields;
    const char* expected;
  };
  // Midnight and noon tell the hour letters apart: hour 0 is 12 for h, 0 for H and 24 for k, and
  // hour 12 is 0 for K. A doubled letter pads to two digits, yy keeps the last two of the year,
  // and two quotes in a row give one.
  const Case cases[] = {
      {"d/M/y", morning, "7/3/2005"},
      {"dd/MM/yy", morning, "07/03/05"},
      {"yyyy-MM-dd", morning, "2005-03-07"},
      {"h:mm\u202fa", morning, "12:04\u202fAM"},
      {"hh:mm a", evening, "11:59 PM"},
      {"h:mm a", noon, "12:00 PM"},
      {"H:mm", morning, "0:04"},
      {"HH:mm", evening, "23:59"},
      {"K:mm a", noon, "0:00 PM"},
      {"k:mm", morning, "24:04"},
      {"d 'de' M", morning, "7 de 3"},
      {"H 'h' mm", evening, "23 h 59"},
      {"'o''clock' H", morning, "o'clock 0"},
      {"H''mm", morning, "0'04"},
      {"y\u5e74M\u6708d\u65e5", evening, "2026\u5e7412\u670825\u65e5"},
  };
  const ShortFormatCulture culture = Latin("", "");
  for (const Case& c : cases)
    EXPECT_EQ(brelvin::FormatShortPattern(c.pattern, c.fields, culture),
              std::optional<std::string>(c.expected))
        << c.pattern;
}

TEST(ShortFormatPattern, LeavesToIcuWhatItDoesNotKnow) {
  const ShortFormatCulture culture = Latin("", "");
  // A refused pattern gives no partial text, so the whole format can go to ICU. A three-letter
  // year is refused although y, yy and yyyy are taken, and so is a quote never closed.
  for (const char* pattern : {"EEE d", "MMM d", "d/M/yyy", "h:mm B", "HH:mm:ss", "h:mm z", "G y", "'open"})
    EXPECT_EQ(brelvin::FormatShortPattern(pattern, {2026, 1, 2, 3, 4}, culture), std::nullopt) << pattern;
}

TEST(ShortFormatPattern, UsesTheCulturesDigits) {
  ShortFormatCulture culture = Latin("", "");
  const char* arabic[] = {"\u0660", "\u0661", "\u0662", "\u0663", "\u0664",
                          "\u0665", "\u0666", "\u0667", "\u0668", "\u0669"};
  for (std::size_t i = 0; i < 10; ++i) culture.digits[i] = arabic[i];
  // Each decimal digit is replaced separately: month 12 becomes the strings at 1 and 2.
  EXPECT_EQ(brelvin::FormatShortPattern("d/M", {2026, 12, 5, 0, 0}, culture), "\u0665/\u0661\u0662");
}

// Every culture ICU has for these locales, in several zones the system and ICU both know, at instants that
// cover both halves of the day, its ends, one-digit days and months and two centuries: first through ICU
// (no entry yet), then from the entry a start after it finds.
TEST(ShortDateTime, MatchesIcuWithAndWithoutTheCache) {
  ASSERT_TRUE(IcuLibrary::Available()) << IcuLibrary::Error();
  const char* locales[] = {"en", "en_US", "fr", "fr_FR", "de", "ja", "ar", "en_GB", "de_CH"};
  const char* zones[] = {"UTC", "Europe/Paris", "America/New_York", "Asia/Kolkata"};
  // The zone can change the day: 00:00 UTC on the 25th is 19:00 on the 24th in New York, and 23:00
  // UTC is 04:30 on the 26th in Kolkata.
  const std::int64_t instants[] = {
      1798156800000,  // 2026-12-25 00:00 UTC
      1798200000000,  // 12:00
      1798160400000,  // 01:00
      1798239600000,  // 23:00
      946684800000,   // 2000-01-01 00:00
      4102444740000,  // 2099-12-31 23:59
      1772701620000,  // 2026-03-05 09:07
  };
  for (const char* zone : zones) {
    const Environment tz("TZ", zone);
    for (const char* locale : locales) {
      const TempFolder cold, warm;
      // Cold must come first, since it leaves the entry the warm pass starts from.
      for (const auto* folder : {&cold, &warm}) {
        const Environment cache("XDG_CACHE_HOME", folder->Path().string());
        for (const std::int64_t instant : instants) {
          // ICU is told the zone outright while the functions under test take it from TZ. The last
          // argument picks the date when true, the time when false.
          const auto icuDate = IcuLibrary::Format(instant, locale, zone, true);
          const auto icuTime = IcuLibrary::Format(instant, locale, zone, false);
          ASSERT_TRUE(icuDate && icuTime) << locale;
          const std::string where = std::string(locale) + " in " + zone + " at " + std::to_string(instant) +
                                    (folder == &cold ? " (cold)" : " (warm)");
          EXPECT_EQ(brelvin::FormatShortDate(At(instant), locale), *icuDate) << where;
          EXPECT_EQ(brelvin::FormatShortTime(At(instant), locale), *icuTime) << where;
        }
        if (folder == &cold) {
          const ShortFormatCache entries(cold.Path() / "brelvin");
          ASSERT_TRUE(entries.Load(locale, IcuLibrary::VersionKey())) << locale << ": no entry was written";
          std::filesystem::create_directories(warm.Path() / "brelvin");
          std::filesystem::copy_file(entries.EntryPath(locale),
                                     ShortFormatCache(warm.Path() / "brelvin").EntryPath(locale));
        }
      }
    }
  }
}

// The cultures short formats are simple in are formatted by our own formatter, not handed back to ICU.
TEST(ShortDateTime, RemembersLatinAndArabicCulturesAsOurOwnToFormat) {
  const TempFolder folder;
  const Environment cache("XDG_CACHE_HOME", folder.Path().string());
  for (const char* locale : {"en_US", "fr_FR", "de", "ja", "ar"}) {
    brelvin::FormatShortDate(At(0), locale);
    const auto entry = ShortFormatCache(folder.Path() / "brelvin").Load(locale, IcuLibrary::VersionKey());
    ASSERT_TRUE(entry) << locale;
    EXPECT_EQ(entry->calendar, "gregorian") << locale;
  }
}

// The entry is what a warm start formats from: a pattern in it (here a made-up one) is used as it stands.
TEST(ShortDateTime, AWarmStartFormatsFromTheEntry) {
  const TempFolder folder;
  const Environment cache("XDG_CACHE_HOME", folder.Path().string());
  const Environment tz("TZ", "UTC");
  ASSERT_TRUE(ShortFormatCache(folder.Path() / "brelvin")
                  .Store("fr_FR", IcuLibrary::VersionKey(), Latin("'le' d 'du' M", "H'h'mm")));
  // The words le and du can only come from the stored entry; the call with an explicit zone
  // further down gives 14:05 and so passes the entry by.
  EXPECT_EQ(brelvin::FormatShortDate(At(1798207500000), "fr_FR"), "le 25 du 12");
  EXPECT_EQ(brelvin::FormatShortTime(At(1798207500000), "fr_FR"), "14h05");
  // An explicit zone is ICU's to format.
  EXPECT_EQ(brelvin::FormatShortTime(At(1798207500000), "fr_FR", "UTC"), "14:05");
}

// A start finds its culture's formats on a thread of its own ahead of the first date it shows: they are
// remembered for the next start, and the date then shown is ICU's.
TEST(ShortDateTime, FormatsFoundAheadOnAThreadAreRememberedAndUsed) {
  const TempFolder folder;
  const Environment cache("XDG_CACHE_HOME", folder.Path().string());
  const Environment tz("TZ", "UTC");
  const ShortFormatCache entries(folder.Path() / "brelvin");
  // Makes the later Load evidence that the thread wrote the entry.
  ASSERT_FALSE(entries.Load("en_GB", IcuLibrary::VersionKey()));
  std::thread ahead([] { brelvin::PrepareShortFormats("en_GB"); });
  // Joined before the entry is looked for and before the variables are put back, as setenv must
  // not run beside a thread reading the environment.
  ahead.join();
  EXPECT_TRUE(entries.Load("en_GB", IcuLibrary::VersionKey()));
  // ICU's side is an optional, and an empty one equals no string, so two failures cannot pass as
  // agreement.
  EXPECT_EQ(brelvin::FormatShortDate(At(1798207500000), "en_GB"),
            IcuLibrary::Format(1798207500000, "en_GB", "UTC", true));
  EXPECT_EQ(brelvin::FormatShortTime(At(1798207500000), "en_GB"),
            IcuLibrary::Format(1798207500000, "en_GB", "UTC", false));
}

TEST(ShortDateTime, APatternLetterOurFormatterDoesNotKnowGoesToIcu) {
  const TempFolder folder;
  const Environment cache("XDG_CACHE_HOME", folder.Path().string());
  const Environment tz("TZ", "UTC");
  // The entry is stored under the current key, so it is the formatter's refusal of EEE and of ss
  // that leads to ICU.
  ASSERT_TRUE(ShortFormatCache(folder.Path() / "brelvin")
                  .Store("de", IcuLibrary::VersionKey(), Latin("EEE d", "HH:mm:ss")));
  EXPECT_EQ(brelvin::FormatShortDate(At(1798207500000), "de"),
            IcuLibrary::Format(1798207500000, "de", "UTC", true));
  EXPECT_EQ(brelvin::FormatShortTime(At(1798207500000), "de"),
            IcuLibrary::Format(1798207500000, "de", "UTC", false));
}

// A damaged, stale or foreign entry is never trusted: the text is ICU's and the entry is written again.
TEST(ShortDateTime, ADamagedEntryIsIgnoredAndRewritten) {
  const Environment tz("TZ", "UTC");
  const TempFolder source;
  const ShortFormatCache good(source.Path());
  // If believed, such an entry would give X25 and X14, so the en_US text expected below shows it
  // was not used.
  ASSERT_TRUE(good.Store("en_US", IcuLibrary::VersionKey(), Latin("'X'd", "'X'H")));
  const std::string bytes = Read(good.EntryPath("en_US"));
  std::string flipped = bytes, unsummed = bytes, stale = bytes;
  // Each edit picks a digit other than the one present, so the bytes do change.
  flipped[bytes.size() / 2] = flipped[bytes.size() / 2] == '1' ? '2' : '1';
  unsummed[bytes.size() - 3] = unsummed[bytes.size() - 3] == '0' ? '1' : '0';
  {
    const TempFolder other;
    const ShortFormatCache old(other.Path());
    ASSERT_TRUE(old.Store("en_US", "71.1 - -", Latin("'X'd", "'X'H")));
    stale = Read(old.EntryPath("en_US"));
  }
  std::string foreign;
  {
    const TempFolder other;
    const ShortFormatCache fr(other.Path());
    ASSERT_TRUE(fr.Store("fr_FR", IcuLibrary::VersionKey(), Latin("'X'd", "'X'H")));
    foreign = Read(fr.EntryPath("fr_FR"));
  }
  const struct {
    const char* what;
    std::string bytes;
  } damages[] = {
      {"flipped", flipped},
      {"bad checksum", unsummed},
      {"truncated", bytes.substr(0, bytes.size() / 2)},
      {"empty", ""},
      {"another ICU's", stale},
      {"another locale's", foreign},
      {"garbage", "\x01\x02"},
      {"oversized", std::string(20000, 'a')},
  };
  for (const auto& damage : damages) {
    const TempFolder folder;
    const Environment cache("XDG_CACHE_HOME", folder.Path().string());
    const ShortFormatCache entries(folder.Path() / "brelvin");
    std::filesystem::create_directories(folder.Path() / "brelvin");
    Write(entries.EntryPath("en_US"), damage.bytes);
    EXPECT_EQ(brelvin::FormatShortDate(At(1798207500000), "en_US"), "12/25/26") << damage.what;
    EXPECT_EQ(brelvin::FormatShortTime(At(1798207500000), "en_US"), "2:05\u202fPM") << damage.what;
    const auto rewritten = entries.Load("en_US", IcuLibrary::VersionKey());
    ASSERT_TRUE(rewritten) << damage.what;
    EXPECT_EQ(rewritten->datePattern, "M/d/yy") << damage.what;
  }
}

TEST(ShortDateTime, AnEntryThatIsALinkIsNotFollowed) {
  const TempFolder folder;
  const ShortFormatCache entries(folder.Path());
  const auto target = folder.Path() / "elsewhere";
  ASSERT_TRUE(entries.Store("en_US", IcuLibrary::VersionKey(), Latin("d", "H")));
  // The link leads to an entry that was stored whole, so only its being a link explains the empty
  // result.
  std::filesystem::rename(entries.EntryPath("en_US"), target);
  std::filesystem::create_symlink(target, entries.EntryPath("en_US"));
  EXPECT_EQ(entries.Load("en_US", IcuLibrary::VersionKey()), std::nullopt);
}

// The halves below run in a program of their own (this one, started again), so what they find mapped or
// opened is theirs alone.
constexpr const char* kChild = "BRELVIN_SHORT_DATE_CHILD";

// Starts this executable again with a filter for one child test; kChild in its environment keeps
// that test from skipping. An empty tz removes an inherited TZ, where the default puts the child
// in UTC.
testing_support::ProgramOutcome RunChild(const std::string& test, std::vector<std::string> env,
                                         std::optional<std::string> tz = "UTC") {
  testing_support::ProgramRun run;
  run.argv = {"/proc/self/exe", "--gtest_filter=ShortDateTimeChild." + test};
  env.push_back(std::string(kChild) + "=1");
  if (tz)
    env.push_back("TZ=" + *tz);
  else
    run.unset.push_back("TZ");
  run.env = std::move(env);
  return testing_support::RunProgram(run);
}

TEST(ShortDateTimeChild, WarmStart) {
  if (!std::getenv(kChild)) GTEST_SKIP() << "the half of ShortDateTime.AWarmStartMapsNoIcu that it starts";
  EXPECT_EQ(brelvin::FormatShortDate(At(1798207500000), "en_US"), "12/25/26");
  EXPECT_EQ(brelvin::FormatShortTime(At(1798207500000), "en_US"), "2:05\u202fPM");
  EXPECT_FALSE(IcuLibrary::IsOpen());
  // The memory map shows ICU even if something other than IcuLibrary had loaded it.
  EXPECT_EQ(Read("/proc/self/maps").find("libicu"), std::string::npos);
}

TEST(ShortDateTime, AWarmStartMapsNoIcu) {
  const TempFolder folder;
  const std::string cache = "XDG_CACHE_HOME=" + folder.Path().string();
  {
    const Environment env("XDG_CACHE_HOME", folder.Path().string());
    const Environment tz("TZ", "UTC");
    // Leaves the entry behind; the child finds it through its own XDG_CACHE_HOME, since the end of
    // this block restores the parent's.
    ASSERT_EQ(brelvin::FormatShortDate(At(1798207500000), "en_US"), "12/25/26");
  }
  const auto outcome = RunChild("WarmStart", {cache});
  EXPECT_EQ(outcome.status, 0) << outcome.Describe();
  // Status 0 alone proves little, as a skipped test or a filter that matches none also ends with
  // it.
  EXPECT_NE(outcome.out.find("[  PASSED  ] 1 test"), std::string::npos) << outcome.Describe();
}

TEST(ShortDateTimeChild, ZoneAgreesWithIcu) {
  if (!std::getenv(kChild)) GTEST_SKIP() << "the half of ShortDateTime.TheDevicesZoneIsIcus that it starts";
  // Our local time first (the entry is there), then ICU's own idea of the device's zone, found by ICU.
  for (const std::int64_t instant : {1798207500000LL, 1782864000000LL, 946684800000LL}) {
    const std::string ours = brelvin::FormatShortTime(At(instant), "fr_FR");
    const std::string oursDate = brelvin::FormatShortDate(At(instant), "fr_FR");
    EXPECT_EQ(ours, IcuLibrary::Format(instant, "fr_FR", "", false)) << instant;
    EXPECT_EQ(oursDate, IcuLibrary::Format(instant, "fr_FR", "", true)) << instant;
  }
}

// The zone our formatter takes from the C library is the one ICU takes as the device's, however TZ names it
// (or leaves it unset); a TZ only the C library understands goes to ICU.
TEST(ShortDateTime, TheDevicesZoneIsIcus) {
  const TempFolder folder;
  {
    const Environment env("XDG_CACHE_HOME", folder.Path().string());
    brelvin::FormatShortDate(At(0), "fr_FR");
  }
  // Unset, a plain name, one after a colon, a zone with its summer in December, and a POSIX rule
  // with its own changeover dates.
  const std::optional<std::string> zones[] = {std::nullopt, "Asia/Kolkata", ":America/New_York",
                                              "Australia/Adelaide", "CET-1CEST,M3.5.0,M10.5.0/3"};
  for (const auto& zone : zones) {
    const auto outcome = RunChild("ZoneAgreesWithIcu", {"XDG_CACHE_HOME=" + folder.Path().string()}, zone);
    EXPECT_EQ(outcome.status, 0) << zone.value_or("(unset)") << "\n" << outcome.Describe();
    EXPECT_NE(outcome.out.find("[  PASSED  ] 1 test"), std::string::npos) << outcome.Describe();
  }
}

TEST(ShortDateTimeChild, NoIcu) {
  if (!std::getenv(kChild))
    GTEST_SKIP() << "the half of ShortDateTime.WithoutIcuTheTextIsPlain that it starts";
  // In place before the first call, because the warning is logged once.
  testing_support::LogCapture log;
  EXPECT_EQ(brelvin::FormatShortDate(At(1798207500000), "fr_FR"), "2026-12-25");
  EXPECT_EQ(brelvin::FormatShortTime(At(1798207500000), "fr_FR"), "14:05");
  EXPECT_EQ(brelvin::FormatShortTime(At(1798207500000), "en_US", "UTC"), "14:05");
  EXPECT_EQ(brelvin::FormatShortDate(At(946684800000), "en_US"), "2000-01-01");
  const auto warnings = log.Texts(engine::LogLevel::Warning);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("ICU is not available"), std::string::npos) << warnings[0];
}

// An ICU that cannot be opened (here a broken file found first by its name) leaves a plain ISO date and a
// 24-hour time, and one warning.
TEST(ShortDateTime, WithoutIcuTheTextIsPlain) {
  // The child's cache starts empty, so no remembered pattern can stand in for ICU.
  const TempFolder libraries, cache;
  Write(libraries / IcuLibrary::Soname(), "not a library");
  // The loader reads LD_LIBRARY_PATH when a program starts, so setting it in the running process
  // would be too late.
  const auto outcome = RunChild(
      "NoIcu", {"LD_LIBRARY_PATH=" + libraries.Path().string(), "XDG_CACHE_HOME=" + cache.Path().string()});
  EXPECT_EQ(outcome.status, 0) << outcome.Describe();
  EXPECT_NE(outcome.out.find("[  PASSED  ] 1 test"), std::string::npos) << outcome.Describe();
}

}  // namespace
