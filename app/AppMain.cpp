#include "app/AppMain.h"

#include "app/GameScene.h"
#include "app/Options.h"
#include "app/SaveNotice.h"
#include "app/SheetRender.h"
#include "app/SheetSaver.h"
#include "app/SheetScene.h"
#include "core/layout/RandomUtil.h"
#include "core/localization/ShortDateTime.h"
#include "engine/App.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/log/Log.h"
#include "engine/platform/ProcessExit.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/SpriteDiskCache.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/LargePages.h"
#include "engine/sdl/SdlPlatform.h"
#include "game/flow/TurnCardGroup.h"
#include "game/sheet/PlayerModel.h"

#include <fmt/core.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

namespace brelvin {
namespace {

// One step of the start; false, with why logged, when it fails. A missing font says all there is to say.
template <class Step>
bool StartStep(const char* failure, Step&& step) {
  try {
    step();
    return true;
  } catch (const engine::render::FontMissingError& e) {
    engine::Log::Error("{}", e.what());
  } catch (const std::exception& e) {
    engine::Log::Error("{}: {}", failure, e.what());
  }
  return false;
}

// A window needs a desktop to show on. Without one (a server, a plain SSH session) say so and what works
// instead, rather than open a window nobody will ever see. SDL_VIDEODRIVER set by hand (a phone's KMS
// console, say) is taken at its word.
bool DisplayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

std::unique_ptr<engine::Backend> MakeBackend(const Options& o) {
  if (o.headless) {
    engine::HeadlessOptions h;
    h.screen = o.size;
    h.dataDir = o.dataDir;
    h.language = o.language;
    h.watchSignals = true;
    return std::make_unique<engine::HeadlessPlatform>(h);
  }
  engine::SdlOptions s;
  s.appId = BRELVIN_APP_ID;
  s.icon = std::filesystem::path(engine::Resources::DefaultAssetsRoot()) / "Sprites" / "AppIcon.svg";
  s.window = o.size;
  s.dataDir = o.dataDir;
  s.language = o.language;
  return std::make_unique<engine::SdlPlatform>(s);
}

// The app's own files (sprites, string tables, the sheet's layout) must be there before anything is built.
bool FindAssets() {
  const std::string root = engine::Resources::DefaultAssetsRoot();
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::path(root) / "layout", ec) ||
      !std::filesystem::is_directory(std::filesystem::path(root) / "Localization", ec)) {
    engine::Log::Error(
        "Cannot find the app's files in {}: reinstall brelvin, or point BRELVIN_ASSETS at them", root);
    return false;
  }
  engine::Log::Info("Reading the app's files from {}", root);
  return true;
}

// The run's last step. Everything the run writes is on disk before it is called or by its first line: the
// save and the frame snapshot at quit (App::Run's quit, written synchronously; the save skipped when
// unchanged), the fonts' file and the cultures' formats (the latter's thread joined), the screenshot and the
// statistics, and the pictures still on their way into the sprites' disk cache (App::FinishWrites). Whatever
// a run comes to write at its end goes before this call, never after it: past it nothing the app holds is
// written.
//
// Ending at once (release builds) leaves the scene, its caches and their pixels to the kernel, which takes
// the whole process back in one go, instead of freeing them piece by piece; only the platform is shut down
// the normal way (the display given back, a temporary data folder removed), and the log and standard
// streams are flushed before the process ends. Taking down (sanitizer and test builds) destroys the app
// (its scene first) before the backend, as components may still reach the platform as they go, so that
// the leak checks see every allocation freed.
int EndRun(RunEnd end, std::unique_ptr<engine::App> app, std::unique_ptr<engine::Backend> backend,
           int status) {
  if (end == RunEnd::AtOnce) {
    app->FinishWrites();
    static_cast<void>(app.release());
    backend.reset();
    engine::EndProcessNow(status);
  }
  app.reset();
  backend.reset();
  return status;
}

int Run(const Options& o, RunEnd end) {
  if (!o.headless && !DisplayAvailable()) {
    engine::Log::Error(
        "No display found (neither DISPLAY nor WAYLAND_DISPLAY is set), so brelvin cannot open its window. "
        "Start it from a desktop, or use --headless to draw without a display, for example: "
        "brelvin --headless --frames 1 --screenshot sheet.png");
    return 1;
  }
  std::unique_ptr<engine::Backend> backend;
  try {
    backend = MakeBackend(o);
    // Rasterised sprites and the fonts' places outlive the run, so the next start-up makes them no more.
    backend->SetCacheFolder(engine::render::SpriteDiskCache::DefaultFolder());
  } catch (const std::exception& e) {
    engine::Log::Error("Cannot start: {}", e.what());
    return 1;
  }
  // The sheet's first line tells the game's start in the culture's short formats: found (on a first start,
  // by opening ICU) on a thread of its own while the app and its scene are built.
  std::thread formats;
  try {
    formats = std::thread([locale = backend->Locale()] {
      try {
        PrepareShortFormats(locale);
      } catch (const std::exception&) {
        // found again, and the failure told, when the date is shown
      }
    });
  } catch (const std::system_error&) {
    // found when the date is shown
  }
  struct Joined {
    std::thread& thread;
    ~Joined() {
      if (thread.joinable()) thread.join();
    }
  } joined{formats};
  std::unique_ptr<engine::App> app;
  if (!StartStep("Cannot start", [&] { app = std::make_unique<engine::App>(*backend); })) return 1;
  engine::Scene& scene = app->GetScene();
  SheetScene game;
  if (!StartStep("Cannot build the score sheet",
                 [&] { game = BuildSheetScene(scene, *backend, DefaultLayoutDir()); }))
    return 1;
  // Found while the scene was built (on a first start, fontconfig's whole configuration is loaded for
  // them); without them nothing can be drawn.
  if (!StartStep("Cannot start", [&] { app->WaitForFonts(); })) return 1;
  // Every deal of the run, turn cards and plans, follows from the seed.
  if (o.seed) {
    RandomUtil::Seed(*o.seed);
    if (game.Hand) game.Hand->Seed(*o.seed);
  }
  // Found now rather than at quit: the player is told on screen, and plays on.
  CheckSaveFolder(game.Player->Persistence(), scene, *backend);
  app->Run(o.frames);

  int status = 0;
  // Nobody watches a headless run's screen: its exit status is the only place a lost game can show.
  if (o.headless && game.Saver && game.Saver->LastSaveFailed()) {
    engine::Log::Error("The game was not saved: the final save failed");
    status = 1;
  }
  if (o.screenshot) {
    const auto shot = app->Capture();
    if (shot.Empty() || !shot.SavePng(*o.screenshot)) {
      engine::Log::Error("Cannot write the screenshot {}", o.screenshot->string());
      status = 1;
    }
  }
  if (o.stats) {
    const auto& s = app->Stats();
    fmt::print("frames run: {}\nframes presented: {}\nslowest frame: {:.3f} ms\nidle waits: {} ({:.1f} s)\n",
               s.framesRun, s.framesPresented, s.slowestFrame * 1000.0, s.idleWaits, s.idleSeconds);
    // The kernel's high-water mark of this program's own memory (what getrusage reports also counts the
    // process it was started from).
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
      char line[256];
      while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, "VmHWM:", 6) == 0) fmt::print("peak memory: {} KiB\n", std::atol(line + 6));
      std::fclose(status);
    }
    std::fflush(stdout);
  }
  // The culture's formats, remembered in the cache folder by their own thread, are written by now.
  if (formats.joinable()) formats.join();
  return EndRun(end, std::move(app), std::move(backend), status);
}

}  // namespace

int RunApp(int argc, char** argv, RunEnd end) {
  // Before anything of SDL's is allocated.
  engine::UseLargePagesForSdl();
  std::vector<std::string_view> args(argv + 1, argv + argc);
  const ParsedOptions parsed = ParseOptions(args);
  if (!parsed.options) {
    fmt::print(stderr, "brelvin: {}\n\n{}", parsed.error, Usage());
    return 2;
  }
  if (parsed.options->help) {
    fmt::print("{}", Usage());
    return 0;
  }
  if (parsed.options->version) {
    fmt::print("brelvin {}\n", engine::Platform::Version());
    return 0;
  }
  if (!FindAssets()) return 1;
  if (parsed.options->render) return RenderSave(*parsed.options);
  return Run(*parsed.options, end);
}

}  // namespace brelvin
