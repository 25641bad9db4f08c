/*
 * Checks how the game meets its surroundings: language choice, link filtering, whole-file reads
 * and writes, the choice of data folder, the headless platform and the starting of desktop
 * helpers. The file tests work on real files in a headless platform's data folder and read
 * refusals from a captured log, since a failed call returns false or an empty optional rather than
 * throwing. Tables of cases drive the tests with many inputs, and a row's name becomes the test's
 * name where the table is a parameterized suite. Later tests hand a platform to an app or a scene
 * and read back what it recorded. The last ones start real programs and poll until they end.
 */
#include "engine/App.h"
#include "engine/AppContext.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/platform/DataFolder.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/ExternalCommands.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::HeadlessOptions;
using engine::HeadlessPlatform;
using engine::Platform;
using testing_support::LogCapture;

// The list is walked in order and the first entry that names a real language wins. With {"POSIX",
// ""} then {"fr", "FR"}, the first is passed over and the result is "fr" and "fr_FR". The language
// is put in lower case, so "EN" with "GB" gives "en" and "en_GB". An empty country leaves out the
// underscore as well: {"fr", ""} gives plain "fr". When no entry is left, both values are "en".
TEST(Platform, LanguageComesFromTheFirstLocaleThatNamesOne) {
  struct Case {
    // Language and country, in the order the user prefers them.
    std::vector<std::pair<std::string, std::string>> preferred;
    std::string language;
    std::string locale;
  };
  const Case cases[] = {
      {{}, "en", "en"},                                // the device names nothing
      {{{"C", ""}}, "en", "en"},                       // LANG=C
      {{{"POSIX", ""}, {"fr", "FR"}}, "fr", "fr_FR"},  // skip the non-language
      {{{"fr", "FR"}, {"en", "US"}}, "fr", "fr_FR"},
      {{{"de", "DE"}, {"fr", ""}}, "de", "de_DE"},  // any language; the string tables fall back later
      {{{"EN", "GB"}}, "en", "en_GB"},
      {{{"fr", ""}}, "fr", "fr"},
  };
  for (const auto& c : cases) {
    const auto choice = engine::ChooseLanguage(c.preferred);
    EXPECT_EQ(choice.language, c.language);
    EXPECT_EQ(choice.locale, c.locale);
  }
}

TEST(Platform, OnlyLinksWithASchemeAreOpenable) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/rules", true},
      {"http://example.org", true},
      {"mailto:someone@example.org", true},
      {"", false},
      {"example.org", false},
      {"-n", false},  // would be read as an option by the opener
      {"--help", false},
      {"/etc/passwd", false},  // a local path, not a link
      {"1http://x", false},
      {"https://a\nb", false},  // control characters
      {"https:", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Platform::IsOpenableUrl(c.url), c.openable) << c.url;
}

// Googletest builds a new fixture for each test, so no test finds files or log lines left by
// another.
class Files : public testing::Test {
 protected:
  HeadlessPlatform platform;
  LogCapture log;
};

TEST_F(Files, WholeFilesGoInAndComeOutByteForByte) {
  const auto file = platform.DataPath() / "blob.bin";
  // The explicit length of 7 is needed because of the zero byte: built from the pointer alone, the
  // string would end after "a". The bytes are a, zero, b, 0xff, a line feed and the two braces, so
  // a text-mode conversion or a C-string copy on the way would show.
  const std::string bytes("a\0b\xff\n{}", 7);
  EXPECT_FALSE(Platform::FileExists(file));
  ASSERT_TRUE(Platform::WriteAllBytes(file, bytes));
  EXPECT_TRUE(Platform::FileExists(file));
  EXPECT_EQ(Platform::ReadAllBytes(file), bytes);
  // Replaced, not appended.
  ASSERT_TRUE(Platform::WriteAllBytes(file, "x"));
  EXPECT_EQ(Platform::ReadAllBytes(file), "x");
  // Large enough to need several reads.
  const std::string big(100000, 'z');
  ASSERT_TRUE(Platform::WriteAllBytes(file, big));
  EXPECT_EQ(Platform::ReadAllBytes(file), big);
}

// The sizes sit just below, at and just above 16384 bytes, where an off-by-one in a loop of reads
// would show. The others cover an empty file, a single byte and sizes that end partway through a
// later block.
TEST_F(Files, AFileIsReadWholeAtEverySizeAroundOneReadAndHeldInNoMoreRoomThanItNeeds) {
  const auto file = platform.DataPath() / "sized.bin";
  for (const std::size_t size : {std::size_t{0}, std::size_t{1}, std::size_t{16383}, std::size_t{16384},
                                 std::size_t{16385}, std::size_t{40000}, std::size_t{300001}}) {
    SCOPED_TRACE(size);
    std::string bytes(size, '\0');
    // The second term keeps blocks from looking alike. With i * 7 alone, byte 16384 would equal
    // byte 0, as 7 * 16384 is a multiple of 256, and a block read twice or out of order could
    // pass. Adding i / 251 makes byte 16384 equal 65 while byte 0 stays 0.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 + i / 251);
    ASSERT_TRUE(Platform::WriteAllBytes(file, bytes));
    const auto read = Platform::ReadAllBytes(file);
    // An empty file must come back as an empty string. No value at all is the answer for a file
    // that cannot be read, so size 0 has to pass here too.
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(*read, bytes);
    // A font's bytes stay in memory the whole run: the room kept is theirs, not that of a buffer grown
    // by doubling.
    EXPECT_LE(read->capacity(), std::max<std::size_t>(size, 15));
  }
}

TEST_F(Files, MissingFilesAndFoldersAreReportedNotThrown) {
  EXPECT_EQ(Platform::ReadAllBytes(platform.DataPath() / "absent"), std::nullopt);
  EXPECT_FALSE(Platform::FileExists(platform.DataPath())) << "a folder is not a file";
  // Missing parent folders are not created by a write: the caller has to make them first, or the
  // write fails and is logged.
  EXPECT_FALSE(Platform::WriteAllBytes(platform.DataPath() / "no" / "folder" / "f", "x"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot write"));
}

// Bad targets for a whole-file write: what is there stays exactly as it was, nothing is written through a
// link, and no temporary file is left behind.
struct BadTarget {
  const char* name;
  // Puts the bad target at `at`. `outside` is a regular file in another folder, holding "theirs",
  // for links to point to. Both members are plain function pointers, so the lambdas in the table
  // cannot capture anything.
  void (*make)(const std::filesystem::path& at, const std::filesystem::path& outside);
  // Tells whether the target is still what `make` put there. It runs after the refused write.
  bool (*unchanged)(const std::filesystem::path& at, const std::filesystem::path& outside);
};

// Googletest finds this by argument-dependent lookup, so it has to stay in the namespace of the
// type. Without it a failing test would print the row as raw bytes.
void PrintTo(const BadTarget& row, std::ostream* os) {
  *os << row.name;
}

// Turns a failed read into a text that no test writes, so a missing file fails a comparison
// instead of needing a check of its own.
std::string Contents(const std::filesystem::path& p) {
  return Platform::ReadAllBytes(p).value_or("<unreadable>");
}

const BadTarget kBadTargets[] = {
    // What --screenshot pointed at a device node did: the write failed, and the node was removed.
    {"Fifo", [](const auto& at, const auto&) { ASSERT_EQ(mkfifo(at.c_str(), 0644), 0); },
     [](const auto& at, const auto&) {
       // symlink_status looks at the path itself and follows no link, so a link put in place of
       // the FIFO would not pass for it.
       return std::filesystem::is_fifo(std::filesystem::symlink_status(at));
     }},
    {"Folder",
     [](const auto& at, const auto&) {
       // The file inside shows that the folder was not emptied or replaced by a new one. A failed
       // ASSERT leaves only this lambda, and the test goes on.
       std::filesystem::create_directory(at);
       ASSERT_TRUE(Platform::WriteAllBytes(at / "inside", "kept"));
     },
     [](const auto& at, const auto&) { return Contents(at / "inside") == "kept"; }},
    {"LinkToAFile", [](const auto& at, const auto& outside) { std::filesystem::create_symlink(outside, at); },
     [](const auto& at, const auto& outside) {
       // Both halves are needed: a write that replaced the link would leave the outside file
       // intact, and a write that followed it would leave the link intact.
       return std::filesystem::is_symlink(std::filesystem::symlink_status(at)) &&
              Contents(outside) == "theirs";
     }},
    {"DanglingLink",
     [](const auto& at, const auto& outside) { std::filesystem::create_symlink(outside / "absent", at); },
     [](const auto& at, const auto& outside) {
       return std::filesystem::is_symlink(std::filesystem::symlink_status(at)) &&
              !std::filesystem::exists(outside / "absent");
     }},
};

// Takes the data folder and the log from Files and adds the table's row as the parameter.
class BadWriteTarget : public Files, public testing::WithParamInterface<BadTarget> {};

TEST_P(BadWriteTarget, IsRefusedAndLeftAsItWas) {
  const auto folder = platform.DataPath() / "pictures";
  const auto outside = platform.DataPath() / "outside";
  std::filesystem::create_directories(folder);
  std::filesystem::create_directories(outside);
  ASSERT_TRUE(Platform::WriteAllBytes(outside / "theirs.txt", "theirs"));
  // The target has a folder of its own, apart from the link's destination, so that the listing at
  // the end shows only what the write left beside it.
  const auto target = folder / "shot.png";
  GetParam().make(target, outside / "theirs.txt");
  EXPECT_FALSE(Platform::WriteAllBytes(target, "new picture"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "not a regular file"));
  EXPECT_TRUE(GetParam().unchanged(target, outside / "theirs.txt"));
  EXPECT_EQ(Contents(outside / "theirs.txt"), "theirs");
  // One name is expected, so the unspecified order of a directory listing does not matter, and a
  // temporary file left behind would be a second name.
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(folder)) names.push_back(e.path().filename());
  EXPECT_THAT(names, testing::ElementsAre("shot.png"));
}

// Row names become part of the test names, where googletest takes only letters, digits and
// underscores, each name once. A new row needs a name of that form.
INSTANTIATE_TEST_SUITE_P(Table, BadWriteTarget, testing::ValuesIn(kBadTargets),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Files, AWriteThatRunsOutOfSpaceKeepsThePreviousFileAndLeavesNoTemporary) {
  const auto file = platform.DataPath() / "shot.png";
  ASSERT_TRUE(Platform::WriteAllBytes(file, "the previous picture"));
  // A file-size limit makes every write past 4 KiB fail as a full disk does (EFBIG instead of ENOSPC).
  struct sigaction ignore {
  }, previousAction{};
  // By default SIGXFSZ ends the process. Ignored, it lets the write call return an error that the
  // code under test can handle.
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &previousAction), 0);
  rlimit previousLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &previousLimit), 0);
  rlimit small = previousLimit;
  // Only the soft limit is lowered. An unprivileged process may raise it again up to the hard
  // limit, which stays as it was, so the restore below can succeed.
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  // The result is kept and checked only after the limit and the signal action are restored,
  // because both hold for the whole process and would also affect whatever the test runner writes.
  // 100000 bytes is far beyond the 4096 allowed, so the write fails partway rather than at the
  // start.
  const bool written = Platform::WriteAllBytes(file, std::string(100000, 'n'));
  setrlimit(RLIMIT_FSIZE, &previousLimit);
  sigaction(SIGXFSZ, &previousAction, nullptr);

  EXPECT_FALSE(written);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot write " + file.string()));
  EXPECT_EQ(Contents(file), "the previous picture");
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(platform.DataPath()))
    names.push_back(e.path().filename());
  EXPECT_THAT(names, testing::ElementsAre("shot.png"));
}

TEST_F(Files, ReadingAFifoOrAFolderGivesNothingAndNeverWaits) {
  const auto fifo = platform.DataPath() / "fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  // Opening a FIFO for reading normally blocks until a writer comes, and none does here. A reader
  // that opened it that way would hang the test instead of failing an expectation.
  EXPECT_EQ(Platform::ReadAllBytes(fifo), std::nullopt);
  EXPECT_EQ(Platform::ReadAllBytes(platform.DataPath()), std::nullopt);
}

// Where the game is kept, by what the environment says. `base` is a fresh folder standing for the disk; a
// row's values are relative to it unless they start with "/" or are empty.
struct HomeCase {
  const char* name;
  // An empty optional stands for a value that is not set, and an empty string for one that is set
  // to nothing. The warnings tell the two apart: "HOME is not set" against "HOME is empty".
  std::optional<std::string> xdg, home, account;
  const char* expected;  // below base; "temp" for a fresh folder in base/temp
  const char* warning;   // a part of the warning; "" for none at all
};

void PrintTo(const HomeCase& c, std::ostream* os) {
  *os << c.name;
}

class DataFolderChoice : public testing::TestWithParam<HomeCase> {
 protected:
  void SetUp() override {
    // mkdtemp writes the chosen name over the X characters, so it needs a writable buffer, and the
    // pattern holds the real path afterwards.
    std::string pattern = (std::filesystem::temp_directory_path() / "brelvin-home-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    base = pattern;
    std::filesystem::create_directory(base / "temp");
    // A regular file where a home folder is expected: no folder can be made below it, which is
    // what the row HomeThatCannotBeMade relies on.
    ASSERT_TRUE(Platform::WriteAllBytes(base / "a-file", "x"));
  }
  void TearDown() override { std::filesystem::remove_all(base); }
  // Places a row's value below the test's folder: "xdg" becomes base/xdg. Unset, empty and
  // absolute values pass unchanged, and so does one starting with "rel", since a relative path is
  // itself a case to test. A row that means a folder below base therefore must not have a name
  // starting with "rel".
  std::optional<std::string> Resolve(const std::optional<std::string>& v) const {
    if (!v || v->empty() || v->front() == '/' || v->starts_with("rel")) return v;
    return (base / *v).string();
  }
  std::filesystem::path base;
};

TEST_P(DataFolderChoice, NeverTheRootNorAFolderThatCouldNotBeMade) {
  const HomeCase& c = GetParam();
  engine::DataFolderEnvironment env{Resolve(c.xdg), Resolve(c.home), Resolve(c.account), base / "temp"};
  const auto chosen = engine::ChooseDataFolder(env, "brelvin");
  EXPECT_TRUE(std::filesystem::is_directory(chosen.path)) << chosen.path;
  // The last part of this folder's name differs from run to run, so only its parent and its prefix
  // can be compared.
  if (std::string(c.expected) == "temp") {
    EXPECT_EQ(chosen.path.parent_path(), base / "temp");
    EXPECT_THAT(chosen.path.filename().string(), testing::StartsWith("brelvin-data-"));
  } else {
    EXPECT_EQ(chosen.path, base / c.expected);
  }
  // This is the path that comes from joining an empty or root home with the usual subfolder.
  EXPECT_FALSE(std::filesystem::exists("/.local/share/brelvin")) << "written at the filesystem root";
  if (*c.warning == '\0') {
    EXPECT_EQ(chosen.warning, "");
  } else {
    EXPECT_THAT(chosen.warning, testing::HasSubstr(c.warning));
    // Whatever the reason given, the warning ends with the folder finally chosen, so a player can
    // find the game's data.
    EXPECT_THAT(chosen.warning, testing::EndsWith("the game is kept in " + chosen.path.string()));
  }
}

// The rows follow the order of preference: XDG folder, home, account, then a temporary folder. In
// HomeThatCannotBeMade the home is base/a-file, a regular file, so the choice moves on to
// base/account/.local/share/brelvin and warns. In EmptyHomeAndRootAccount nothing usable is left,
// as a root account is refused like a root home, and a fresh folder in base/temp is taken.
INSTANTIATE_TEST_SUITE_P(
    Table, DataFolderChoice,
    testing::Values(HomeCase{"Xdg", "xdg", "home", std::nullopt, "xdg/brelvin", ""},
                    HomeCase{"Home", std::nullopt, "home", std::nullopt, "home/.local/share/brelvin", ""},
                    HomeCase{"RelativeXdgIsIgnored", "rel/xdg", "home", std::nullopt,
                             "home/.local/share/brelvin", "XDG_DATA_HOME is not an absolute path"},
                    HomeCase{"EmptyHomeUsesTheAccount", std::nullopt, "", "account",
                             "account/.local/share/brelvin", "HOME is empty"},
                    HomeCase{"UnsetHomeUsesTheAccount", std::nullopt, std::nullopt, "account",
                             "account/.local/share/brelvin", "HOME is not set"},
                    HomeCase{"RootHome", std::nullopt, "/", std::nullopt, "temp",
                             "HOME is the filesystem root"},
                    HomeCase{"NoHomeAtAll", std::nullopt, std::nullopt, std::nullopt, "temp",
                             "not be there after a restart"},
                    HomeCase{"EmptyHomeAndRootAccount", "", "", "/", "temp", "HOME is empty"},
                    HomeCase{"HomeThatCannotBeMade", std::nullopt, "a-file", "account",
                             "account/.local/share/brelvin", "could not be created"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(HeadlessPlatform, OwnsATemporaryDataFolderAndKeepsOneItWasGiven) {
  std::filesystem::path temporary;
  {
    HeadlessPlatform p;
    temporary = p.DataPath();
    EXPECT_TRUE(std::filesystem::is_directory(temporary));
  }
  EXPECT_FALSE(std::filesystem::exists(temporary)) << "the temporary folder goes with the platform";

  // The process id keeps test processes running at the same time out of each other's folder. The
  // removal that follows clears what an earlier process with the same id may have left.
  const auto given = std::filesystem::temp_directory_path() / ("brelvin-given-" + std::to_string(::getpid()));
  std::filesystem::remove_all(given);
  {
    HeadlessOptions o;
    // Neither level exists yet, so the platform has to create the parent as well.
    o.dataDir = given / "nested";
    HeadlessPlatform p(o);
    EXPECT_EQ(p.DataPath(), given / "nested");
    EXPECT_TRUE(std::filesystem::is_directory(given / "nested"));
  }
  EXPECT_TRUE(std::filesystem::is_directory(given / "nested"));
  std::filesystem::remove_all(given);
}

TEST(HeadlessPlatform, IsThePlatformOfTheAppThatRunsItAndOfNoOther) {
  HeadlessPlatform outer;
  // The app is given the platform by reference and its context points at that same object, so the
  // platform is declared first and destroyed last.
  engine::App outerApp(outer);
  EXPECT_EQ(&outerApp.Context().Platform(), &outer);
  EXPECT_EQ(&outerApp.GetScene().Context(), &outerApp.Context());
  {
    HeadlessPlatform inner;
    engine::App innerApp(inner);
    EXPECT_EQ(&innerApp.Context().Platform(), &inner);
    EXPECT_EQ(&outerApp.Context().Platform(), &outer) << "a second app leaves the first one's platform alone";
  }
  EXPECT_EQ(&outerApp.Context().Platform(), &outer);

  // A scene built without an app has a context of its own, and no platform until it is given one.
  engine::Scene alone;
  EXPECT_FALSE(alone.Context().HasPlatform());
  EXPECT_THROW(alone.Context().Platform(), engine::NoPlatformError);
  alone.Context().SetPlatform(&outer);
  EXPECT_EQ(&alone.Context().Platform(), &outer);
}

TEST(HeadlessPlatform, RecordsWhatTheAppAsksOfTheOutsideWorld) {
  LogCapture log;
  HeadlessPlatform p;
  p.OpenURL("https://example.org/rules");
  // A refused link leaves a warning and is not recorded, so the list below holds one entry after
  // two calls.
  p.OpenURL("--version");
  EXPECT_THAT(p.OpenedUrls(), testing::ElementsAre("https://example.org/rules"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "--version"));

  engine::ShareRequest r;
  r.file = p.DataPath() / "snapshot.jpg";
  r.text = "My score";
  r.subject = "Brelvin";
  p.Share(r);
  ASSERT_EQ(p.SharedRequests().size(), 1u);
  EXPECT_EQ(p.SharedRequests()[0], r);
  // A field left unset must stay unset and not turn into an empty title.
  EXPECT_FALSE(p.SharedRequests()[0].title.has_value());

  EXPECT_FALSE(p.QuitRequested());
  p.RequestQuit();
  EXPECT_TRUE(p.QuitRequested());
  EXPECT_EQ(p.QuitRequestCount(), 1);
}

TEST(HeadlessPlatform, LanguageCanBeForced) {
  HeadlessOptions o;
  o.language = "fr";
  HeadlessPlatform p(o);
  EXPECT_EQ(p.Language(), "fr");
  EXPECT_THAT(p.Locale(), testing::StartsWith("fr"));
}

TEST(HeadlessPlatform, FramePacingSettingsAreKept) {
  HeadlessPlatform p;
  EXPECT_EQ(p.TargetFrameRate(), 60);
  p.SetTargetFrameRate(30);
  p.SetVSync(false);
  // A negative interval is not kept as it is: it reads back as 0.
  p.SetRenderInterval(-3);
  EXPECT_EQ(p.TargetFrameRate(), 30);
  EXPECT_FALSE(p.VSync());
  EXPECT_EQ(p.RenderInterval(), 0);
  // The parentheses around the rectangle keep the macro from taking the commas between its braces
  // as separate arguments.
  EXPECT_EQ(p.SafeArea(), (engine::Rect{0, 0, 450, 800}));
  p.SetSafeArea(engine::Rect{0, 40, 450, 720});
  EXPECT_EQ(p.SafeArea(), (engine::Rect{0, 40, 450, 720}));
}

TEST(HeadlessPlatform, TypedTextIsSplitLikeSdlWithoutCuttingACharacter) {
  HeadlessPlatform p;
  // The accented letter takes two bytes in UTF-8, numbers 31 and 32 of 37. Filling the first event
  // to 31 bytes would cut it in half, so the split belongs at 30, which leaves 7 bytes for the
  // second event.
  const std::string text = std::string(30, 'a') + "é" + "suite";  // é straddles the 31-byte limit
  p.TypeText(text);
  std::vector<engine::InputEvent> events;
  p.PollInput(events);
  std::string joined;
  for (const auto& e : events) {
    ASSERT_EQ(e.kind, engine::InputEvent::Kind::Text);
    // The text is read up to its terminating zero, which is why an event carries at most 31 bytes
    // of it.
    const std::string piece(e.text.data());
    EXPECT_LE(piece.size(), 31u);
    joined += piece;
  }
  EXPECT_EQ(events.size(), 2u);
  EXPECT_EQ(joined, text);
}

// Desktop helpers: started without a shell, each argument as it is, and their ending reported later.
int WaitForExit(engine::ExternalCommands& commands, std::vector<int>& statuses) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (commands.Running() > 0 && std::chrono::steady_clock::now() < deadline) {
    commands.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return statuses.empty() ? -100 : statuses.back();
}

TEST(ExternalCommands, ArgumentsReachTheHelperUntouchedByAShell) {
  engine::ExternalCommands commands;
  std::vector<int> statuses;
  auto record = [&](int s) { statuses.push_back(s); };
  // Were this run by a shell, the ';' would end the test command and the comparison would fail.
  ASSERT_TRUE(commands.Start({"test", "a b; exit 3 $(false)", "=", "a b; exit 3 $(false)"}, record));
  EXPECT_EQ(WaitForExit(commands, statuses), 0);
  // A failing helper still counts as started: its failure comes later, through the status 1 that
  // `false` exits with.
  ASSERT_TRUE(commands.Start({"false"}, record));
  EXPECT_EQ(WaitForExit(commands, statuses), 1);
}

TEST(ExternalCommands, AMissingHelperIsAWarningNotACrash) {
  LogCapture log;
  engine::ExternalCommands commands;
  EXPECT_FALSE(commands.Start({"brelvin-no-such-helper"}, nullptr));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "brelvin-no-such-helper"));
  EXPECT_FALSE(engine::ExternalCommands::FindOnPath("brelvin-no-such-helper").has_value());
  // The counterpart to the missing name: a search that found nothing at all would pass the line
  // above but fail here.
  EXPECT_TRUE(engine::ExternalCommands::FindOnPath("sh").has_value());
}

}  // namespace
