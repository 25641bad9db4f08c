/*
 * Runs the built sheet scene on the SDL platform and checks where a snapshot ends up: in a mail,
 * in an opened folder, or in a message to the player. Each test first writes the fake helpers it
 * needs, then calls Start, takes the snapshot and runs real frames until the result shows. The
 * fakes and the test meet only through files in the temporary folder, since each script leaves its
 * arguments there for ArgsOf to read.
 */
#include "app/AppShell.h"
#include "app/GameScene.h"
#include "app/SheetScene.h"
#include "core/interaction/PopupController.h"
#include "core/layout/SnapshotController.h"
#include "engine/App.h"
#include "engine/render/Bitmap.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "tests/support/ProgramRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

// SDL's video layer keeps allocations past exit that cannot be named once unloaded (see engine_sdl).
extern "C" const char* __lsan_default_options() {
  return "detect_leaks=0";
}

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;

// The whole app on the desktop backend (SDL's off-screen driver), with the desktop's helpers replaced by
// scripts on PATH that write down what they were given.
class DesktopShare : public testing::Test {
 protected:
  void SetUp() override {
    fs::create_directories(folder / "bin");
    const char* path = std::getenv("PATH");
    // Copied into a string, because the setenv below may invalidate the pointer that getenv
    // returned.
    savedPath = path ? path : "";
    // The script folder goes in front of the old PATH, so a script wins over an installed helper
    // of the same name while other commands can still be found.
    setenv("PATH", ((folder / "bin").string() + ":" + savedPath).c_str(), 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
  }
  void TearDown() override {
    // The app was built on a reference to the platform, so it must be destroyed first.
    app.reset();
    platform.reset();
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
  }
  void Start() {
    engine::SdlOptions o;
    o.window = {1280, 720};
    o.dataDir = folder / "data";
    o.language = "en";
    platform = std::make_unique<engine::SdlPlatform>(o);
    app = std::make_unique<engine::App>(*platform);
    sheet = brelvin::BuildSheetScene(app->GetScene(), *platform, brelvin::DefaultLayoutDir());
    for (int i = 0; i < 5; ++i) app->RunFrame();
  }
  // The script writes one argument per line and starts the file afresh on each run, so only the
  // last call can be read back. `output` becomes the format string of the shell's printf: a `\\n`
  // in the C++ source arrives there as `\n` and prints a line end.
  void Helper(const std::string& name, int status, const std::string& output = {}) {
    testing_support::WriteScript(folder / "bin" / name,
                                 "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
                                     (folder / (name + ".args")).string() + "'\nprintf '" + output +
                                     "'\nexit " + std::to_string(status) + "\n");
  }
  // A helper that never ran has no file, which gives an empty list; the tests read that as "not
  // called".
  std::vector<std::string> ArgsOf(const std::string& name) {
    std::ifstream in(folder / (name + ".args"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  brelvin::SnapshotController& Snapshot() {
    auto found = app->GetScene().FindObjectsOfType<brelvin::SnapshotController>();
    EXPECT_EQ(found.size(), 1u);
    return *found.front();
  }
  // Real frames, with the loop sleeping as the app's does, until `done` or 20 s.
  template <typename F>
  bool RunUntil(F done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline) app->RunFrame();
    // Asked once more after the loop, so a condition met by the very last frame still counts when
    // the deadline has passed.
    return done();
  }

  testing_support::TempFolder folder;
  std::string savedPath;
  std::unique_ptr<engine::SdlPlatform> platform;
  std::unique_ptr<engine::App> app;
  brelvin::SheetScene sheet;
};

TEST_F(DesktopShare, WithAMailAppThePictureIsWrittenAndAttachedToAMail) {
  Helper("xdg-mime", 0, "thunderbird.desktop\\n");
  Helper("xdg-email", 0);
  Helper("xdg-open", 0);
  Start();
  Snapshot().TakeSnapshot();
  // The argument file can be seen while its script is still writing, so the wait also asks that no
  // helper is running.
  ASSERT_TRUE(RunUntil([&] { return !ArgsOf("xdg-email").empty() && platform->RunningHelpers() == 0; }));
  const fs::path picture = folder / "data" / "snapshot.jpg";
  EXPECT_THAT(ArgsOf("xdg-email"),
              ElementsAre("--utf8", "--subject", "My score sheet", "--body",
                          "Here is my score sheet from this game.", "--attach", picture.string()));
  const auto image = engine::render::Bitmap::Load(picture);
  ASSERT_TRUE(image.has_value()) << "a whole JPEG was written before it was handed on";
  EXPECT_EQ(image->Width(), 1280);
  EXPECT_TRUE(ArgsOf("xdg-open").empty());
  EXPECT_FALSE(sheet.Popup->IsOpen()) << "nothing to say after a mail";
}

TEST_F(DesktopShare, WithoutAMailAppItsFolderOpensAndThePlayerIsToldOnScreen) {
  // The status is 0 as in the mail test; only the empty output differs, and that alone must lead
  // to the folder instead of a mail.
  Helper("xdg-mime", 0, "");
  Helper("xdg-email", 0);
  Helper("xdg-open", 0);
  Start();
  Snapshot().TakeSnapshot();
  ASSERT_TRUE(RunUntil([&] { return sheet.Popup->IsOpen() && !Snapshot().LastMessage().empty(); }));
  EXPECT_TRUE(ArgsOf("xdg-email").empty());
  EXPECT_THAT(ArgsOf("xdg-open"), ElementsAre((folder / "data").string()));
  EXPECT_THAT(sheet.Popup->Model()->Title().value_or(""),
              HasSubstr((folder / "data" / "snapshot.jpg").string()));
}

TEST_F(DesktopShare, AHandlerThatFailsIsToldToThePlayer) {
  Helper("xdg-mime", 0, "");
  // This helper starts normally and fails only by its exit status, so the test waits for the
  // message instead of expecting it right after the snapshot.
  Helper("xdg-open", 4);
  Start();
  Snapshot().TakeSnapshot();
  ASSERT_TRUE(RunUntil([&] { return !Snapshot().LastMessage().empty(); }));
  EXPECT_THAT(Snapshot().LastMessage(), HasSubstr("nothing could be opened to share it"));
  EXPECT_TRUE(sheet.Popup->IsOpen());
}

}  // namespace
