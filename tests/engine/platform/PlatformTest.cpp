#include "engine/App.h"
#include "engine/AppContext.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/ExternalCommands.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

namespace {

using engine::HeadlessOptions;
using engine::HeadlessPlatform;
using engine::Platform;
using testing_support::LogCapture;

TEST(Platform, LanguageComesFromTheFirstLocaleThatNamesOne) {
  struct Case {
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

class Files : public testing::Test {
 protected:
  HeadlessPlatform platform;
  LogCapture log;
};

TEST_F(Files, WholeFilesGoInAndComeOutByteForByte) {
  const auto file = platform.DataPath() / "blob.bin";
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

TEST_F(Files, MissingFilesAndFoldersAreReportedNotThrown) {
  EXPECT_EQ(Platform::ReadAllBytes(platform.DataPath() / "absent"), std::nullopt);
  EXPECT_FALSE(Platform::FileExists(platform.DataPath())) << "a folder is not a file";
  EXPECT_FALSE(Platform::WriteAllBytes(platform.DataPath() / "no" / "folder" / "f", "x"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Cannot write"));
}

TEST(HeadlessPlatform, OwnsATemporaryDataFolderAndKeepsOneItWasGiven) {
  std::filesystem::path temporary;
  {
    HeadlessPlatform p;
    temporary = p.DataPath();
    EXPECT_TRUE(std::filesystem::is_directory(temporary));
  }
  EXPECT_FALSE(std::filesystem::exists(temporary)) << "the temporary folder goes with the platform";

  const auto given = std::filesystem::temp_directory_path() / ("brelvin-given-" + std::to_string(::getpid()));
  std::filesystem::remove_all(given);
  {
    HeadlessOptions o;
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
  p.SetRenderInterval(-3);
  EXPECT_EQ(p.TargetFrameRate(), 30);
  EXPECT_FALSE(p.VSync());
  EXPECT_EQ(p.RenderInterval(), 0);
  EXPECT_EQ(p.SafeArea(), (engine::Rect{0, 0, 450, 800}));
  p.SetSafeArea(engine::Rect{0, 40, 450, 720});
  EXPECT_EQ(p.SafeArea(), (engine::Rect{0, 40, 450, 720}));
}

TEST(HeadlessPlatform, TypedTextIsSplitLikeSdlWithoutCuttingACharacter) {
  HeadlessPlatform p;
  const std::string text = std::string(30, 'a') + "é" + "suite";  // é straddles the 31-byte limit
  p.TypeText(text);
  std::vector<engine::InputEvent> events;
  p.PollInput(events);
  std::string joined;
  for (const auto& e : events) {
    ASSERT_EQ(e.kind, engine::InputEvent::Kind::Text);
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
  ASSERT_TRUE(commands.Start({"false"}, record));
  EXPECT_EQ(WaitForExit(commands, statuses), 1);
}

TEST(ExternalCommands, AMissingHelperIsAWarningNotACrash) {
  LogCapture log;
  engine::ExternalCommands commands;
  EXPECT_FALSE(commands.Start({"brelvin-no-such-helper"}, nullptr));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "brelvin-no-such-helper"));
  EXPECT_FALSE(engine::ExternalCommands::FindOnPath("brelvin-no-such-helper").has_value());
  EXPECT_TRUE(engine::ExternalCommands::FindOnPath("sh").has_value());
}

}  // namespace
