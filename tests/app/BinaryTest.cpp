#include "app/GameScene.h"
#include "core/interaction/IScoreBoard.h"
#include "core/interaction/MenuController.h"
#include "engine/render/Bitmap.h"
#include "game/flow/BisSelectionGameStep.h"
#include "game/flow/CardSelectionGameStep.h"
#include "game/flow/FenceSelectionGameStep.h"
#include "game/flow/FreeScoreSheetGameStep.h"
#include "game/flow/GameEndGameStep.h"
#include "game/flow/GameStateController.h"
#include "game/flow/RealEstateSelectionGameStep.h"
#include "game/flow/TurnCardController.h"
#include "game/scoring/RealEstateTypeContoller.h"
#include "game/sheet/ExtensionSelectorController.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"
#include "tests/support/ImageChecks.h"
#include "tests/support/ProgramRun.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fcntl.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Outcome = testing_support::ProgramOutcome;

// Runs the program with its arguments as they are (no shell), with extra environment variables, and waits for
// it at most `timeout`. The app keeps a cache in the user's folder; runs of the tests keep a fresh one of
// their own instead, unless they name one.
Outcome RunProgram(std::vector<std::string> argv, std::vector<std::string> extraEnv = {},
                   int signalAfterMs = 0, int signal = 0,
                   std::chrono::seconds timeout = std::chrono::seconds(120)) {
  testing_support::TempFolder cache;
  bool cacheGiven = false;
  for (const auto& x : extraEnv) cacheGiven = cacheGiven || x.starts_with("XDG_CACHE_HOME=");
  if (!cacheGiven) extraEnv.push_back("XDG_CACHE_HOME=" + cache.Path().string());
  testing_support::ProgramRun run;
  run.argv = std::move(argv);
  run.env = std::move(extraEnv);
  run.signalAfterMs = signalAfterMs;
  run.signal = signal;
  // A signal during start-up, before any game is loaded, ends the process at once, which tells nothing
  // about quitting: it goes once the app is up (its first step logged).
  run.signalOnceOutputHolds = "Move to step";
  run.timeout = timeout;
  return testing_support::RunProgram(run);
}

std::string Describe(const Outcome& o) {
  return o.Describe();
}

class Binary : public testing::Test {
 protected:
  void SetUp() override {
    dataDir = std::filesystem::temp_directory_path() / ("brelvin-binary-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dataDir);
  }
  void TearDown() override { std::filesystem::remove_all(dataDir); }
  std::filesystem::path dataDir;
};

// In a sanitizer build the X11, D-Bus and Mesa libraries leave allocations behind at exit that are not ours
// (and that the leak checker cannot even attribute, their frames having no frame pointers). Leak checking is
// switched off for this one child; the headless runs below keep it on.
std::string WithoutLeakChecks() {
  const char* current = std::getenv("ASAN_OPTIONS");
  return std::string("ASAN_OPTIONS=") + (current && *current ? std::string(current) + ":" : "") +
         "detect_leaks=0";
}

TEST_F(Binary, OpensAWindowUnderAnXServerRunsAFewFramesAndExitsCleanly) {
  const auto shot = dataDir / "window.png";
  const Outcome o =
      RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1024x900x24", BRELVIN_BINARY, "--frames", "20",
                  "--data-dir", dataDir.string(), "--stats", "--screenshot", shot.string()},
                 {WithoutLeakChecks()});
  ASSERT_EQ(o.status, 0) << Describe(o);
  EXPECT_THAT(o.out, testing::HasSubstr("frames run: 20"));
  EXPECT_THAT(o.out, testing::ContainsRegex("frames presented: [1-9]"));
  EXPECT_TRUE(std::filesystem::is_directory(dataDir)) << "the data folder asked for is made";
  // Making the renderer shows and hides the window on X11; that must not count as a trip to the background.
  EXPECT_THAT(o.out + o.err, testing::Not(testing::HasSubstr("went to the background")));
  EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "save.json"))
      << "quitting ran the quit notification";
  const auto image = engine::render::Bitmap::Load(shot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width(), 1280);
  EXPECT_EQ(image->Height(), 720);
}

TEST_F(Binary, HeadlessRunWritesAScreenshotOfTheSheet) {
  const auto shot = dataDir / "x.png";
  std::filesystem::create_directories(dataDir);
  const Outcome o = RunProgram({BRELVIN_BINARY, "--headless", "--frames", "3", "--screenshot", shot.string(),
                                "--data-dir", dataDir.string()});
  ASSERT_EQ(o.status, 0) << Describe(o);
  EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "save.json"))
      << "the last frame quits as a user would";
  const auto image = engine::render::Bitmap::Load(shot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width(), 1280);
  EXPECT_EQ(image->Height(), 720);
  const auto stats = testing_support::Measure(*image);
  EXPECT_GT(stats.lumaVariance, 100.0) << "the screenshot is a picture, not a flat fill";
  EXPECT_GT(stats.distinctColors, 50);
}

TEST_F(Binary, AWarmStartNeverOpensTheRasteriserNorFontconfigAndAScreenshotStillOpensTheEncoder) {
  std::filesystem::create_directories(dataDir);
  const std::string cache = "XDG_CACHE_HOME=" + (dataDir / "cache").string();
  const std::vector<std::string> run{BRELVIN_BINARY, "--headless", "--frames",   "3",
                                     "--seed",       "5",          "--data-dir", (dataDir / "data").string()};
  // The first run rasterises and keeps every sprite it draws and looks the fonts up; the second draws the
  // same sheet, now saved. The dynamic linker names every library it opens.
  const Outcome cold = RunProgram(run, {cache, "LD_DEBUG=files"});
  ASSERT_EQ(cold.status, 0) << Describe(cold);
  EXPECT_THAT(cold.out + cold.err, testing::HasSubstr("libfontconfig")) << "the fonts were looked up";
  EXPECT_THAT(cold.out + cold.err, testing::HasSubstr("libSDL2_ttf")) << "text was drawn";
  ASSERT_EQ(RunProgram(run, {cache}).status, 0);
  const Outcome warm = RunProgram(run, {cache, "LD_DEBUG=files"});
  ASSERT_EQ(warm.status, 0) << Describe(warm);
  EXPECT_THAT(warm.out + warm.err, testing::HasSubstr("libSDL2-2.0")) << "the linker's report is read";
  EXPECT_THAT(warm.out + warm.err, testing::Not(testing::HasSubstr("libSDL2_image")));
  EXPECT_THAT(warm.out + warm.err, testing::Not(testing::HasSubstr("libfontconfig")))
      << "the fonts' remembered files held";

  std::vector<std::string> shoot = run;
  const auto shot = dataDir / "shot.png";
  shoot.insert(shoot.end(), {"--screenshot", shot.string()});
  const Outcome o = RunProgram(shoot, {cache, "LD_DEBUG=files"});
  ASSERT_EQ(o.status, 0) << Describe(o);
  EXPECT_THAT(o.out + o.err, testing::HasSubstr("libSDL2_image"));
  const auto image = engine::render::Bitmap::Load(shot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width(), 1280);
}

// SDL_ttf is opened when the first text is drawn: where it cannot be (here a file of its name that is no
// library, found first), the app still runs, draws the rest, and says why no text is drawn and what to
// install.
TEST_F(Binary, WithoutSdlTtfTheRunSaysWhyItDrawsNoText) {
  const auto libraries = dataDir / "lib";
  std::filesystem::create_directories(libraries);
  std::ofstream(libraries / "libSDL2_ttf-2.0.so.0") << "not a library";
  const auto shot = dataDir / "shot.png";
  const Outcome o = RunProgram({BRELVIN_BINARY, "--headless", "--frames", "3", "--screenshot", shot.string(),
                                "--data-dir", (dataDir / "data").string()},
                               {"LD_LIBRARY_PATH=" + libraries.string()});
  ASSERT_EQ(o.status, 0) << Describe(o);
  EXPECT_THAT(o.out + o.err,
              testing::HasSubstr("No text can be drawn: SDL_ttf cannot be started (cannot open "
                                 "libSDL2_ttf-2.0.so.0"));
  EXPECT_THAT(o.out + o.err, testing::HasSubstr("apt-get install libsdl2-ttf-2.0-0"));
  // Told once, not for every text.
  const std::string all = o.out + o.err;
  EXPECT_EQ(all.find("No text can be drawn"), all.rfind("No text can be drawn"));
  const auto image = engine::render::Bitmap::Load(shot);
  ASSERT_TRUE(image.has_value()) << "the sheet is still drawn";
  EXPECT_GT(testing_support::Measure(*image).distinctColors, 20);
}

// Every label's text is a debug line: a start writes none of them unless a developer asks for them.
TEST_F(Binary, AStartPrintsItsDebugLinesOnlyWhenAskedTo) {
  const std::vector<std::string> run{
      BRELVIN_BINARY, "--headless", "--frames", "2", "--data-dir", (dataDir / "data").string()};
  const Outcome quiet = RunProgram(run);
  ASSERT_EQ(quiet.status, 0) << Describe(quiet);
  EXPECT_THAT(quiet.out, testing::HasSubstr("Move to step FreeScoreSheetGameStep"));
  EXPECT_THAT(quiet.out + quiet.err, testing::Not(testing::HasSubstr("LocalizedText-")));
  const Outcome told = RunProgram(run, {"BRELVIN_LOG=debug"});
  ASSERT_EQ(told.status, 0) << Describe(told);
  EXPECT_THAT(told.out, testing::HasSubstr("[debug] LocalizedText-Title: Parks"));
  EXPECT_THAT(told.out, testing::HasSubstr("Move to step FreeScoreSheetGameStep"));
}

TEST_F(Binary, TheSizeAskedForIsTheScreensSize) {
  const auto shot = dataDir / "small.png";
  std::filesystem::create_directories(dataDir);
  const Outcome o = RunProgram({BRELVIN_BINARY, "--headless", "--size=300x520", "--frames", "1",
                                "--screenshot", shot.string(), "--data-dir", dataDir.string()});
  ASSERT_EQ(o.status, 0) << Describe(o);
  const auto image = engine::render::Bitmap::Load(shot);
  ASSERT_TRUE(image.has_value());
  EXPECT_EQ(image->Width(), 300);
  EXPECT_EQ(image->Height(), 520);
}

TEST_F(Binary, SigintAndSigtermQuitLikeClosingTheWindow) {
  for (const int sig : {SIGINT, SIGTERM}) {
    // No frame limit: only the signal ends the run, and it ends it through the normal quit path, whose
    // notification saves the sheet.
    std::filesystem::remove_all(dataDir);
    const Outcome o =
        RunProgram({BRELVIN_BINARY, "--headless", "--stats", "--data-dir", dataDir.string()}, {}, 1500, sig);
    EXPECT_EQ(o.status, 0) << "signal " << sig << "\n" << Describe(o);
    EXPECT_THAT(o.out, testing::HasSubstr("frames run: "));
    EXPECT_TRUE(std::filesystem::is_regular_file(dataDir / "save.json")) << "signal " << sig;
  }
}

// The program as release builds make it, ending at once after its last write without taking its scene
// apart: everything a run writes and prints is out before the process goes, and the platform still
// cleans up after itself.
TEST_F(Binary, ARunThatEndsAtOnceHasWrittenItsSaveItsScreenshotAndItsOutput) {
  struct Ending {
    const char* name;
    int signal;  // 0: the frame budget ends the run
  };
  for (const Ending ending : {Ending{"frames", 0}, Ending{"SIGTERM", SIGTERM}}) {
    SCOPED_TRACE(ending.name);
    std::filesystem::remove_all(dataDir);
    const auto shot = dataDir / "shot.png";
    std::vector<std::string> argv{
        BRELVIN_ENDS_AT_ONCE_BINARY, "--headless", "--stats", "--screenshot", shot.string(), "--data-dir",
        (dataDir / "data").string()};
    if (!ending.signal) argv.insert(argv.end(), {"--frames", "3"});
    const Outcome o = RunProgram(argv, {}, ending.signal ? 1500 : 0, ending.signal);
    ASSERT_EQ(o.status, 0) << Describe(o);
    // Printed into a pipe, so held in the program's buffers until flushed: lost if the end skipped that.
    EXPECT_THAT(o.out, testing::HasSubstr("frames run: "));
    EXPECT_THAT(o.out, testing::HasSubstr("peak memory: "));
    EXPECT_THAT(o.out, testing::HasSubstr("Time to save")) << "the log's last lines are out";
    const auto save = nlohmann::json::parse(testing_support::ReadFile(dataDir / "data" / "save.json"));
    EXPECT_FALSE(save["Data"].empty()) << "the quit saved the sheet before the end";
    std::vector<std::string> left;
    for (const auto& e : std::filesystem::directory_iterator(dataDir / "data"))
      left.push_back(e.path().filename());
    EXPECT_THAT(left, testing::ElementsAre("save.json")) << "no temporary file is left behind";
    const auto image = engine::render::Bitmap::Load(shot);
    ASSERT_TRUE(image.has_value());
    EXPECT_EQ(image->Width(), 1280);
  }

  // A first start draws every picture and keeps it in the cache folder, the last frame's too: the next
  // start finds them all and never opens the rasteriser, and no temporary file is left behind.
  {
    testing_support::TempFolder cache;
    const std::string variable = "XDG_CACHE_HOME=" + cache.Path().string();
    const std::vector<std::string> run{
        BRELVIN_ENDS_AT_ONCE_BINARY,  "--headless", "--frames", "2", "--seed", "3", "--data-dir",
        (dataDir / "cached").string()};
    ASSERT_EQ(RunProgram(run, {variable}).status, 0);
    const Outcome warm = RunProgram(run, {variable, "LD_DEBUG=files"});
    ASSERT_EQ(warm.status, 0) << Describe(warm);
    EXPECT_THAT(warm.out + warm.err, testing::HasSubstr("libSDL2-2.0")) << "the linker's report is read";
    EXPECT_THAT(warm.out + warm.err, testing::Not(testing::HasSubstr("libSDL2_image")));
    // The kept frame is the sheet as it starts: no text is shaped, so nothing that shapes it is loaded.
    for (const char* library : {"libSDL2_ttf", "libfreetype", "libharfbuzz"})
      EXPECT_THAT(warm.out + warm.err, testing::Not(testing::HasSubstr(library)));
    for (const auto& e : std::filesystem::recursive_directory_iterator(cache.Path()))
      EXPECT_THAT(e.path().filename().string(), testing::Not(testing::HasSubstr(".tmp"))) << e.path();
  }

  // Without a data folder the run plays in a temporary one of its own, which it still removes.
  testing_support::TempFolder tmp;
  const Outcome o = RunProgram({BRELVIN_ENDS_AT_ONCE_BINARY, "--headless", "--frames", "2"},
                               {"TMPDIR=" + tmp.Path().string()});
  ASSERT_EQ(o.status, 0) << Describe(o);
  EXPECT_TRUE(std::filesystem::is_empty(tmp.Path()));

  // A failure is still the exit status.
  const Outcome failed =
      RunProgram({BRELVIN_ENDS_AT_ONCE_BINARY, "--headless", "--frames", "1", "--screenshot",
                  (dataDir / "missing" / "shot.png").string(), "--data-dir", (dataDir / "data").string()});
  EXPECT_EQ(failed.status, 1) << Describe(failed);
  EXPECT_THAT(failed.out + failed.err, testing::HasSubstr("Cannot write the screenshot"));
}

// A small tmpfs of the test's own, mounted in a folder of its own and unmounted at the end: a data folder
// that really cannot be written, read-only or full.
class OwnTmpfs {
 public:
  OwnTmpfs(const std::filesystem::path& at, bool readOnly, bool fill) : _at(at) {
    std::filesystem::create_directories(at);
    if (::mount("tmpfs", at.c_str(), "tmpfs", 0, "size=256k") != 0) {
      _error = std::string("cannot mount a tmpfs here (") + std::strerror(errno) + ")";
      return;
    }
    _mounted = true;
    if (fill) {
      std::ofstream out(at / "filler", std::ios::binary);
      const std::string chunk(4096, 'f');
      while (out.write(chunk.data(), static_cast<std::streamsize>(chunk.size())) && out.flush()) {
      }
    }
    if (readOnly && ::mount(nullptr, at.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, "size=256k") != 0)
      _error = std::string("cannot make the tmpfs read-only (") + std::strerror(errno) + ")";
  }
  ~OwnTmpfs() {
    if (_mounted) ::umount2(_at.c_str(), MNT_DETACH);
  }
  const std::string& Error() const { return _error; }

 private:
  std::filesystem::path _at;
  bool _mounted = false;
  std::string _error;
};

struct Unwritable {
  const char* name;
  bool readOnly;
  bool full;
};

void PrintTo(const Unwritable& row, std::ostream* os) {
  *os << row.name;
}

class UnwritableDataMount : public Binary, public testing::WithParamInterface<Unwritable> {};

TEST_P(UnwritableDataMount, IsToldOnScreenAndAHeadlessRunWhoseFinalSaveFailsExitsWithOne) {
  const auto folder = dataDir / "mounted";
  OwnTmpfs disk(folder, GetParam().readOnly, GetParam().full);
  if (!disk.Error().empty())
    GTEST_SKIP() << disk.Error() << "; the injected faults of SaveNoticeTest cover it";
  const auto shot = dataDir / "shot.png";
  const Outcome o = RunProgram({BRELVIN_BINARY, "--headless", "--frames", "3", "--lang", "fr", "--screenshot",
                                shot.string(), "--data-dir", folder.string()});
  EXPECT_EQ(o.status, 1) << Describe(o);
  EXPECT_THAT(o.out + o.err, testing::HasSubstr("the folder " + folder.string() + " cannot be written"));
  EXPECT_THAT(o.out + o.err, testing::HasSubstr("the final save failed"));
  // The app ran its frames: the picture was taken, with the banner across its top.
  const auto image = engine::render::Bitmap::Load(shot);
  ASSERT_TRUE(image.has_value()) << Describe(o);
  const auto banner = image->Pixel(10, 10);
  EXPECT_GT(banner.r, 120);
  EXPECT_LT(banner.g, 80);
  EXPECT_FALSE(std::filesystem::exists(folder / "save.json"));
}

INSTANTIATE_TEST_SUITE_P(Table, UnwritableDataMount,
                         testing::Values(Unwritable{"ReadOnlyMount", true, false},
                                         Unwritable{"FullDisk", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Binary, AScreenshotThatCannotBeWrittenNeverRemovesWhatIsThere) {
  // What a device node reporting a full disk did: the failed write removed the node. A FIFO stands for it.
  std::filesystem::create_directories(dataDir);
  const auto fifo = dataDir / "shot.png";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  const Outcome o = RunProgram({BRELVIN_BINARY, "--headless", "--frames", "1", "--screenshot", fifo.string(),
                                "--data-dir", (dataDir / "data").string()});
  EXPECT_EQ(o.status, 1) << Describe(o);
  EXPECT_THAT(o.out + o.err, testing::HasSubstr("not a regular file"));
  EXPECT_TRUE(std::filesystem::is_fifo(std::filesystem::symlink_status(fifo)));
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dataDir)) names.push_back(e.path().filename());
  EXPECT_THAT(names, testing::UnorderedElementsAre("shot.png", "data"));
}

TEST_F(Binary, AMissingFontStopsStartUpNamingThePackageToInstall) {
  // A fontconfig that knows no fonts at all stands for a machine without fonts-dejavu-core.
  std::filesystem::create_directories(dataDir);
  const auto conf = dataDir / "fonts.conf";
  std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << (dataDir / "cache").string()
                      << "</cachedir></fontconfig>\n";
  // Nor has such a machine a font remembered from an earlier run: its cache starts empty.
  const Outcome o = RunProgram(
      {BRELVIN_BINARY, "--headless", "--frames", "1"},
      {"FONTCONFIG_FILE=" + conf.string(), "XDG_CACHE_HOME=" + (dataDir / "empty-cache").string()});
  EXPECT_EQ(o.status, 1) << Describe(o);
  EXPECT_THAT(o.out + o.err, testing::HasSubstr("fonts-dejavu-core"));
}

TEST_F(Binary, ABrokenScreenLayoutStopsStartUpNamingTheFileAndTheMemberAndWritesNothing) {
  const auto assets = dataDir / "assets";
  std::filesystem::create_directories(dataDir);
  std::filesystem::copy(BRELVIN_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
  const auto layout = assets / "layout" / "scene.json";
  std::string text = testing_support::ReadFile(layout);
  const auto at = text.find("\"margin\"");
  ASSERT_NE(at, std::string::npos);
  text.replace(at, 1, "\"_");  // "margin" becomes "_margin", a comment
  std::ofstream(layout) << text;
  const auto saves = dataDir / "saves";
  const Outcome o = RunProgram({BRELVIN_BINARY, "--headless", "--frames", "2", "--data-dir", saves.string()},
                               {"BRELVIN_ASSETS=" + assets.string()});
  EXPECT_EQ(o.status, 1) << Describe(o);
  EXPECT_THAT(o.out + o.err, testing::HasSubstr("scene.json"));
  EXPECT_THAT(o.out + o.err, testing::HasSubstr("screen.margin is missing"));
  EXPECT_FALSE(std::filesystem::exists(saves / "save.json"));
}

// The real binary in a real X window: a player's clicks choose the winter map from the menu, the back key
// asks whether to quit, a click on its Ok quits, and the save file holds the map chosen.
TEST_F(Binary, InARealWindowClicksChooseTheMapAndTheBackKeyQuitsAfterAsking) {
  // Where the menu, its map item, the winter line and the popup's Ok sit in a 1280x720 window, from the same
  // scene built headless (window coordinates: origin top left).
  engine::Vec2 menu, mapItem, winter, ok;
  int winterIndex = -1;
  {
    sheet_scene_test::SceneApp s(sheet_scene_test::Screen(1280, 720));
    auto at = [&](const std::string& path) {
      const engine::Vec2 c = s.app.CenterOf(path);
      return engine::Vec2{c.x, 720 - c.y};
    };
    menu = at("Canvas/SafeArea/Menu");
    s.scene.Menu->Open();
    s.app.Advance(0.5);
    mapItem = at("Canvas/SafeArea/Panels/MenuPanel/Content/MapItem");
    s.scene.Menu->Close();
    s.scene.MapList->Open();
    s.app.Advance(0.5);
    const auto& maps = s.scene.Configuration->MapConfigurations;
    for (std::size_t i = 0; i < maps.size(); ++i)
      if (maps[i]->Type() == brelvin::MapType::Winter) {
        winterIndex = static_cast<int>(i);
        winter = at("Canvas/SafeArea/Panels/MapList/Content/Items/" + maps[i]->GetObject().Name());
      }
    s.scene.MapList->Close();
    s.app.Back();
    s.app.Advance(0.5);
    ok = at("Canvas/SafeArea/Popup/Box/Validate");
  }
  ASSERT_GE(winterIndex, 0);

  std::filesystem::create_directories(dataDir);
  const auto script = dataDir / "player.sh";
  auto click = [](engine::Vec2 p) {
    return "xdotool mousemove --window \"$wid\" " + std::to_string(static_cast<int>(p.x)) + " " +
           std::to_string(static_cast<int>(p.y)) + " click 1\nsleep 1.5\n";
  };
  // A loaded machine can take seconds to build the sheet after the window shows: the clicks wait until the
  // app says the sheet's first step has begun, or they land on a scene that is not there yet.
  std::ofstream(script) << "set -e\n"
                        << "\"$1\" --size 1280x720 --data-dir \"$2\" >\"$3\" 2>&1 &\n"
                        << "app=$!\n"
                        << "i=0\n"
                        << "until grep -q 'Move to step' \"$3\"; do\n"
                        << "  i=$((i+1)); [ $i -lt 900 ] || { cat \"$3\"; exit 3; }; sleep 0.1\n"
                        << "done\n"
                        << "wid=$(timeout 60 xdotool search --sync --onlyvisible --name Brelvin | head -1)\n"
                        << "sleep 1.5\n"
                        << click(menu) << click(mapItem) << click(winter)
                        << "xdotool key --window \"$wid\" Escape\nsleep 1.5\n"
                        << click(ok)
                        // The Ok quits the app; the script waits for it and gives its status.
                        << "status=0\nwait $app || status=$?\ncat \"$3\"\nexit $status\n";
  const auto saves = dataDir / "saves";
  const Outcome o = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1400x900x24", "sh", script.string(),
                                BRELVIN_BINARY, saves.string(), (dataDir / "app.log").string()},
                               {WithoutLeakChecks()}, 0, 0, std::chrono::seconds(150));
  ASSERT_EQ(o.status, 0) << Describe(o);
  const auto save = nlohmann::json::parse(testing_support::ReadFile(saves / "save.json"));
  int selected = -1;
  for (const auto& record : save["Data"])
    if (record.value("Id", "").starts_with("GameConfigurationModel-")) selected = record["SelectedIndex"];
  EXPECT_EQ(selected, winterIndex) << "the clicks chose the winter map and quitting saved it";
}

// A whole guided game played with the mouse on the real binary in a real X window, as a newcomer would: a
// card, a house it fits, the validate button, the effect skipped or an estate size chosen, turn after turn
// to the final score board. The clicks are those of the same seeded game played headless first on the same
// screen (the seed deals both the same cards); each waits until the app has reached the step it is meant
// for. The save left at the end holds the sheet of the headless game.
TEST_F(Binary, InARealWindowAWholeSeededGuidedGameIsPlayedWithTheMouseToTheFinalBoard) {
  if (std::system("command -v xvfb-run >/dev/null 2>&1 && command -v xdotool >/dev/null 2>&1") != 0)
    GTEST_SKIP() << "xvfb-run and xdotool are needed for a real window";
  constexpr std::uint32_t kSeed = 41;
  struct Click {
    engine::Vec2 at;
    std::size_t moves;  // the step changes the app has logged before this click
    std::size_t deals;  // and the deals it has finished
  };
  std::vector<Click> clicks;
  std::vector<std::vector<int>> sheet;
  engine::Vec2 ok;
  int turns = 0;
  {
    sheet_scene_test::TempDir headlessData;
    sheet_scene_test::SceneApp s(sheet_scene_test::Screen(1280, 720, "en", headlessData.Path()),
                                 brelvin::DefaultLayoutDir(), kSeed);
    auto count = [&](std::string_view what) {
      std::size_t n = 0;
      for (const auto& line : s.app.Log().Texts(engine::LogLevel::Information))
        if (line.starts_with(what)) ++n;
      return n;
    };
    auto moves = [&] { return count("Move to step "); };
    auto click = [&](const engine::Object& object) {
      const engine::Vec2 c = s.app.CenterOf(object.Path());
      clicks.push_back({{c.x, 720 - c.y}, moves(), count("Cards dealt")});
      s.app.Click(object.Path());
      s.app.Advance(0.5);
    };
    auto step = [&] { return s.scene.Flow->CurrentStep(); };
    auto bar = [&](const char* name) -> engine::Object& { return *s.scene.ActionBar->Find(name); };
    s.app.Advance(0.6);
    for (; turns < 60; ++turns) {
      bool dealt = false;
      for (int i = 0; i < 300 && !dealt; ++i) {
        if (dynamic_cast<brelvin::GameEndGameStep*>(step())) break;
        dealt = dynamic_cast<brelvin::CardSelectionGameStep*>(step()) ||
                dynamic_cast<brelvin::FreeScoreSheetGameStep*>(step());
        for (const auto& card : s.scene.Flow->TurnCards) dealt = dealt && card->IsDealt();
        if (!dealt) s.app.Advance(0.1);
      }
      if (!dealt) break;
      brelvin::LocationModel* house = nullptr;
      for (const auto& card : s.scene.Flow->TurnCards) {
        click(card->GetObject());
        for (const brelvin::LocationRowModel* street : s.scene.Player->Locations->Rows)
          for (brelvin::LocationModel* h : street->Locations)
            if (!house && h->IsAllowed() && !h->HasStreetNumber()) house = h;
        if (house) break;
        // No card of the hand fits: the step refuses the turn by itself.
        if (auto* location = dynamic_cast<brelvin::GameStepBase*>(step());
            location && location->SequenceRunning())
          break;
      }
      if (!house) continue;
      click(s.app.Find(sheet_scene_test::HousePath(house->RowNumber(), house->Index())));
      click(bar("ValidateButton"));
      if (dynamic_cast<brelvin::FenceSelectionGameStep*>(step()) ||
          dynamic_cast<brelvin::BisSelectionGameStep*>(step())) {
        click(bar("SkipButton"));
      } else if (dynamic_cast<brelvin::RealEstateSelectionGameStep*>(step())) {
        click(s.scene.Map->GetComponentsInChildren<brelvin::RealEstateTypeContoller>(true)
                  .front()
                  ->GetObject());
        click(bar("ValidateButton"));
      }
    }
    ASSERT_NE(dynamic_cast<brelvin::GameEndGameStep*>(step()), nullptr) << "the headless game did not end";
    ASSERT_TRUE(s.scene.Flow->ScoreBoard()->IsOpen());
    for (const brelvin::LocationRowModel* street : s.scene.Player->Locations->Rows) {
      sheet.emplace_back();
      for (const brelvin::LocationModel* h : street->Locations) sheet.back().push_back(h->StreetNumber());
    }
    // The way out: the back key closes the board, a second asks whether to quit.
    s.app.Back();
    s.app.Advance(0.6);
    s.app.Back();
    s.app.Advance(0.5);
    const engine::Vec2 c = s.app.CenterOf("Canvas/SafeArea/Popup/Box/Validate");
    ok = {c.x, 720 - c.y};
  }
  ASSERT_GT(turns, 5);

  std::filesystem::create_directories(dataDir);
  const auto script = dataDir / "player.sh";
  {
    std::ofstream out(script);
    out << "set -e\n"
        << "\"$1\" --size 1280x720 --seed " << kSeed << " --data-dir \"$2\" >\"$3\" 2>&1 &\n"
        << "app=$!\n"
        // Waits until the app has logged $1 step changes (at most 60 s for each).
        << "upto() { i=0; while [ \"$(grep -c \"$2\" \"$LOG\" || true)\" -lt \"$1\" ]; do\n"
        << "  i=$((i+1)); [ $i -lt 600 ] || { echo \"waited for $2 $1\"; cat \"$LOG\"; exit 3; }; sleep "
           "0.1\n"
        << "done; }\n"
        << "LOG=\"$3\"\n"
        << "upto 1 'Move to step'\n"
        << "wid=$(timeout 60 xdotool search --sync --onlyvisible --name Brelvin | head -1)\n";
    for (const Click& c : clicks)
      out << "upto " << c.moves << " 'Move to step'; upto " << c.deals
          << " 'Cards dealt'; sleep 0.6; xdotool mousemove --window \"$wid\" " << static_cast<int>(c.at.x)
          << " " << static_cast<int>(c.at.y) << " click 1\n";
    out << "i=0; until grep -q 'Move to step GameEndGameStep' \"$LOG\"; do\n"
        << "  i=$((i+1)); [ $i -lt 600 ] || { echo 'no game end'; cat \"$LOG\"; exit 4; }; sleep 0.1\n"
        << "done\n"
        << "sleep 2\n"
        << "xdotool key --window \"$wid\" Escape\nsleep 1\n"
        << "xdotool key --window \"$wid\" Escape\nsleep 1\n"
        << "xdotool mousemove --window \"$wid\" " << static_cast<int>(ok.x) << " " << static_cast<int>(ok.y)
        << " click 1\n"
        << "status=0\nwait $app || status=$?\ncat \"$LOG\"\nexit $status\n";
  }
  const auto saves = dataDir / "saves";
  const Outcome o = RunProgram({"xvfb-run", "-a", "-s", "-screen 0 1400x900x24", "sh", script.string(),
                                BRELVIN_BINARY, saves.string(), (dataDir / "app.log").string()},
                               {WithoutLeakChecks()}, 0, 0, std::chrono::seconds(400));
  ASSERT_EQ(o.status, 0) << Describe(o);
  EXPECT_THAT(o.out, testing::HasSubstr("Move to step GameEndGameStep"));
  // The sheet the mouse wrote is the headless game's, house for house.
  testing_support::HeadlessApp::Options options;
  options.dataDir = saves;
  testing_support::HeadlessApp fresh(options);
  const brelvin::GameModels loaded =
      brelvin::BuildGameModels(fresh.Scene(), fresh.Platform(), brelvin::DefaultLayoutDir());
  std::vector<std::vector<int>> written;
  for (const brelvin::LocationRowModel* street : loaded.player->Locations->Rows) {
    written.emplace_back();
    for (const brelvin::LocationModel* h : street->Locations) written.back().push_back(h->StreetNumber());
  }
  EXPECT_EQ(written, sheet);
}

TEST_F(Binary, AnUnknownOptionPrintsTheUsageAndExitsWithTwo) {
  const Outcome o = RunProgram({BRELVIN_BINARY, "--headless", "--no-such-option"});
  EXPECT_EQ(o.status, 2) << Describe(o);
  EXPECT_THAT(o.err, testing::HasSubstr("unknown option --no-such-option"));
  EXPECT_THAT(o.err, testing::HasSubstr("Usage: brelvin"));
}

TEST_F(Binary, HelpPrintsTheUsageAndExitsWithZero) {
  const Outcome o = RunProgram({BRELVIN_BINARY, "--help"});
  EXPECT_EQ(o.status, 0) << Describe(o);
  EXPECT_THAT(o.out, testing::HasSubstr("--screenshot FILE"));
}

TEST_F(Binary, WithoutADisplayTheWindowedAppSaysSoAndFails) {
  // No X server: the window cannot open; the app says what to do instead of crashing.
  const Outcome o = RunProgram({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER=x11",
                                BRELVIN_BINARY, "--frames", "1"});
  EXPECT_EQ(o.status, 1) << Describe(o);
  EXPECT_THAT(o.out + o.err, testing::HasSubstr("--headless"));
}

}  // namespace
