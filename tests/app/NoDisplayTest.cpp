#include "tests/support/ProgramRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testing::HasSubstr;
using testing_support::ProgramRun;
using testing_support::RunProgram;

// As a new user on a server would start it: a bare environment with no display at all, and no option.
TEST(NoDisplay, TheWindowedAppSaysNoDisplayWasFoundPointsAtHeadlessAndExitsWithOne) {
  testing_support::TempFolder home;
  ProgramRun run;
  run.argv = {BRELVIN_BINARY};
  run.emptyEnvironment = true;
  run.env = {"PATH=/usr/bin:/bin", "HOME=" + home.Path().string(), "LANG=C.UTF-8"};
  run.timeout = std::chrono::seconds(60);
  const auto o = RunProgram(run);
  EXPECT_EQ(o.status, 1) << o.Describe();
  EXPECT_FALSE(o.timedOut) << "it must not run on invisibly";
  EXPECT_THAT(o.out + o.err, HasSubstr("No display found"));
  EXPECT_THAT(o.out + o.err, HasSubstr("--headless to draw without a display"));
  EXPECT_FALSE(std::filesystem::exists(home / ".local" / "share" / "brelvin"))
      << "nothing was started, so no data folder was made";

  // The same environment with --headless draws and quits.
  run.argv = {BRELVIN_BINARY, "--headless", "--frames", "2"};
  const auto headless = RunProgram(run);
  EXPECT_EQ(headless.status, 0) << headless.Describe();
}

TEST(NoDisplay, ADisplayThatDoesNotAnswerIsNotReplacedByAnInvisibleWindow) {
  // DISPLAY names a server that is not there: SDL would fall back to drawing off screen, for ever.
  ProgramRun run;
  run.argv = {BRELVIN_BINARY, "--frames", "600"};
  run.env = {"DISPLAY=:1999", "ASAN_OPTIONS=detect_leaks=0"};
  run.unset = {"WAYLAND_DISPLAY", "SDL_VIDEODRIVER"};
  run.timeout = std::chrono::seconds(60);
  const auto o = RunProgram(run);
  EXPECT_EQ(o.status, 1) << o.Describe();
  EXPECT_THAT(o.out + o.err, HasSubstr("--headless draws without one")) << o.Describe();
}

}  // namespace
