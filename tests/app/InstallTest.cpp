#include "tests/support/ProgramRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using testing::HasSubstr;
using testing_support::ProgramRun;
using testing_support::ReadFile;
using testing_support::RunProgram;

namespace fs = std::filesystem;

std::string WithoutLeakChecks() {
  const char* current = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (current && *current ? std::string(current) + ":" : "") +
         "detect_leaks=0";
}

// Installs this build tree into a prefix of its own, as a player's `cmake --install` would.
class Installed : public testing::Test {
 protected:
  void SetUp() override {
    ProgramRun install;
    install.argv = {BRELVIN_CMAKE, "--install", BRELVIN_BUILD_DIR, "--prefix", prefix().string()};
    const auto o = RunProgram(install);
    ASSERT_EQ(o.status, 0) << o.Describe();
  }
  fs::path prefix() const { return folder / "prefix"; }
  fs::path desktopEntry() const {
    return prefix() / "share" / "applications" / (std::string(BRELVIN_APP_ID) + ".desktop");
  }
  testing_support::TempFolder folder;
};

TEST_F(Installed, ThePrefixHoldsTheProgramItsAssetsTheDesktopEntryTheMetainfoAndBothIcons) {
  const std::string id = BRELVIN_APP_ID;
  for (const fs::path& p : {prefix() / "bin" / "brelvin", prefix() / "share/brelvin/assets/layout/sheet.json",
                            prefix() / "share/brelvin/assets/Localization/strings.fr.json",
                            prefix() / "share/brelvin/assets/Sprites/AppIcon.svg", desktopEntry(),
                            prefix() / "share/metainfo" / (id + ".metainfo.xml"),
                            prefix() / "share/icons/hicolor/scalable/apps" / (id + ".svg"),
                            prefix() / "share/icons/hicolor/256x256/apps" / (id + ".png")})
    EXPECT_TRUE(fs::is_regular_file(p)) << p;
  const std::string entry = ReadFile(desktopEntry());
  EXPECT_THAT(entry, HasSubstr("\nExec=brelvin\n"));
  EXPECT_THAT(entry, HasSubstr("\nIcon=" + id + "\n"));
  // The metainfo's release is the version the program reports.
  ProgramRun run;
  run.argv = {(prefix() / "bin" / "brelvin").string(), "--version"};
  run.unset = {"BRELVIN_ASSETS"};
  const auto version = RunProgram(run);
  ASSERT_EQ(version.status, 0) << version.Describe();
  const std::string metainfo = ReadFile(prefix() / "share/metainfo" / (id + ".metainfo.xml"));
  const std::string number =
      version.out.substr(version.out.find(' ') + 1, version.out.find('\n') - version.out.find(' ') - 1);
  EXPECT_THAT(metainfo, HasSubstr("<release version=\"" + number + "\""));
  EXPECT_THAT(metainfo, HasSubstr("<control>touch</control>"));
  EXPECT_THAT(metainfo, HasSubstr("<display_length"));
}

TEST_F(Installed, TheDesktopEntryStartsTheInstalledAppWithItsTitleClassAndIcon) {
  // A desktop in a box: dex starts the entry as a launcher would, with the prefix's programs on PATH and
  // nothing pointing at the source tree; the script then reads the window's properties as a task bar does
  // and closes the app as a user would.
  const fs::path driver = folder / "desktop.sh";
  testing_support::WriteScript(driver, R"sh(#!/bin/bash
set -u
prefix="$1"; out="$2"
export PATH="$prefix/bin:$PATH"
dex "$3" || exit 10
window="$(timeout 60 xdotool search --sync --name '^Brelvin$' | head -n 1)"
[ -n "$window" ] || exit 11
xprop -id "$window" WM_CLASS WM_NAME _NET_WM_ICON_NAME > "$out/props"
xprop -id "$window" _NET_WM_ICON | head -n 1 >> "$out/props"
pid="$(xdotool getwindowpid "$window")"
readlink "/proc/$pid/exe" > "$out/exe"
kill -TERM "$pid"
for _ in $(seq 600); do kill -0 "$pid" 2>/dev/null || exit 0; sleep 0.1; done
exit 12
)sh");
  const fs::path xdg = folder / "xdg";
  ProgramRun run;
  run.argv = {"xvfb-run",
              "-a",
              "-s",
              "-screen 0 1024x900x24",
              driver.string(),
              prefix().string(),
              folder.Path().string(),
              desktopEntry().string()};
  run.env = {WithoutLeakChecks(), "XDG_DATA_HOME=" + xdg.string()};
  run.unset = {"BRELVIN_ASSETS"};
  run.workingDirectory = folder.Path();
  const auto o = RunProgram(run);
  ASSERT_EQ(o.status, 0) << o.Describe();
  EXPECT_EQ(ReadFile(folder / "exe"), (prefix() / "bin" / "brelvin").string() + "\n")
      << "the entry started the installed program";
  const std::string props = ReadFile(folder / "props");
  EXPECT_THAT(props, HasSubstr("WM_NAME(STRING) = \"Brelvin\""));
  EXPECT_THAT(props, HasSubstr(std::string("\"") + BRELVIN_APP_ID + "\""))
      << "the window's class matches the desktop entry's name\n"
      << props;
  EXPECT_THAT(props, HasSubstr("Icon (128 x 128)")) << props;
  EXPECT_THAT(o.out + o.err,
              HasSubstr("Reading the app's files from " + (prefix() / "share/brelvin/assets").string()));
  // Closed as soon as its window showed, possibly before the game had loaded (and so with nothing to
  // save yet): the player's data folder is what shows it ran as the player's app.
  EXPECT_TRUE(fs::is_directory(xdg / "brelvin")) << "the player's data folder was made\n" << o.Describe();
}

}  // namespace
