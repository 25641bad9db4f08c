/*
 * Drives the SDL desktop backend through a real window and event queue, then checks the input
 * events, pause states, helper programs and kept frames that come out. The fixture sets the
 * environment first and builds the platform after it, because SDL and the helper lookup depend on
 * those variables. Input tests push raw SDL events and read them back translated with Poll. Helper
 * tests write fake scripts, make a request, let Settle run frames until the child processes end,
 * and then read the arguments the scripts recorded. The last test leaves the fixture aside and
 * runs the command runner alone.
 */
#include "engine/App.h"
#include "engine/AppContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/sdl/SdlPlatform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/ImageChecks.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

// SDL's video layer loads libraries (EGL, D-Bus) that keep allocations past exit and cannot even be named in
// a report once unloaded. Leak checking is off for this test program alone; every other one keeps it.
extern "C" const char* __lsan_default_options() {
  // The sanitizer runtime finds this function by its exact unmangled name, so both the name and
  // the C linkage have to stay. The result is a string literal because the runtime keeps using it
  // after the call.
  return "detect_leaks=0";
}

namespace {

using engine::InputEvent;
using engine::Key;
using engine::PointerPhase;
using testing::ElementsAre;

// The desktop backend on SDL's off-screen video driver: a real SDL window and event queue without a display.
// The desktop helpers are replaced by scripts on PATH that write down the arguments they were given.
class SdlBackend : public testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes that run side by side out of each other's folders.
    root = std::filesystem::temp_directory_path() / ("brelvin-sdl-" + std::to_string(::getpid()));
    // A process that died early may have left a folder under the same id, and its recordings would
    // be read as this run's.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "bin");
    const char* path = std::getenv("PATH");
    // Copied at once, since setenv may invalidate the pointer getenv returned. An unset PATH is
    // null and becomes an empty string.
    savedPath = path ? path : "";
    // Our folder goes in front, so a fake wins over an installed helper of the same name while sh
    // and the other tools are still found.
    setenv("PATH", ((root / "bin").string() + ":" + savedPath).c_str(), 1);
    // SDL reads the driver names when it starts its video layer and renderer, so both must be set
    // before the platform is built below.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_RENDER_DRIVER", "software", 1);
    engine::SdlOptions o;
    o.dataDir = root / "data";
    o.language = "en";
    platform = std::make_unique<engine::SdlPlatform>(o);
  }
  void TearDown() override {
    // The window and the backend go first, while the folder and the environment they were started
    // with still exist.
    platform.reset();
    setenv("PATH", savedPath.c_str(), 1);
    unsetenv("SDL_VIDEODRIVER");
    unsetenv("SDL_RENDER_DRIVER");
    std::filesystem::remove_all(root);
  }

  // A helper that records its arguments, one a line, into <root>/<name>.args, prints `output` and exits
  // with `status`.
  void FakeHelper(const std::string& name, int status, const std::string& output = {}) {
    // Writing a helper again replaces its script but leaves the recording of an earlier run in
    // place. The output is pasted into a single-quoted printf format, so a quote, a percent sign
    // or a backslash in it would not come out as written. The stream is a temporary and closes at
    // the end of the statement, so the script is complete before it can be run.
    const auto file = root / "bin" / name;
    std::ofstream(file) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '"
                        << (root / name).string() << ".args'\nprintf '" << output << "'\nexit " << status
                        << "\n";
    // Without the execute bit the script could not be started as a program.
    std::filesystem::permissions(file, std::filesystem::perms::owner_all);
  }
  std::vector<std::string> ArgsOf(const std::string& name) {
    // A helper that never ran has no file and gives an empty list, as does one that ran without
    // arguments. An argument with a line break in it would come back as two entries.
    std::ifstream in(root / (name + ".args"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }
  // Lets the helpers (and the ones they hand over to) run to their end, as frames would.
  void Settle() {
    // The limit keeps a hanging helper from blocking the test program. Running into it is not
    // reported here; the expectations after the call then see the unfinished state.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // One frame is ended even when no helper is running, and the count is looked at only after
    // that.
    platform->EndFrame();
    while (platform->RunningHelpers() > 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
      platform->EndFrame();
    }
  }

  std::vector<InputEvent> Poll() {
    std::vector<InputEvent> events;
    platform->PollInput(events);
    return events;
  }
  // SDL_PushEvent returns 1 when the event was queued, 0 when a filter dropped it and a negative
  // number on error, so the check for 1 catches both failures. The queue holds its own copy, which
  // is why the address of a parameter will do.
  void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
  void PushWindowEvent(SDL_WindowEventID id) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = static_cast<Uint8>(id);
    // The event names the backend's own window, as a real one from SDL would.
    e.window.windowID = SDL_GetWindowID(platform->Window());
    Push(e);
  }

  std::filesystem::path root;
  std::string savedPath;
  // Held by pointer so that a test can close the window and open another one within the same
  // folder.
  std::unique_ptr<engine::SdlPlatform> platform;
};

TEST_F(SdlBackend, OpensAPortraitWindowAndMakesTheDataFolder) {
  // The position checks in the pointer test rest on this size.
  EXPECT_EQ(platform->GetScreenSize(), (engine::ScreenSize{450, 800}));
  EXPECT_TRUE(std::filesystem::is_directory(root / "data"));
  EXPECT_EQ(platform->DataPath(), root / "data");
  engine::App app(*platform);
  // Compared by address: an equal but separate platform would not do.
  EXPECT_EQ(&app.Context().Platform(), platform.get()) << "the app runs on the backend it was given";
}

TEST_F(SdlBackend, PointerPositionsAreFlippedToABottomLeftOrigin) {
  Poll();  // whatever the window sent when it opened
  SDL_Event down{};
  down.type = SDL_MOUSEBUTTONDOWN;
  down.button.button = SDL_BUTTON_LEFT;
  down.button.x = 10;
  down.button.y = 20;
  Push(down);
  SDL_Event synthetic = down;  // a touch seen again as a mouse press: dropped, the finger event carries it
  synthetic.button.which = SDL_TOUCH_MOUSEID;
  Push(synthetic);
  SDL_Event finger{};
  finger.type = SDL_FINGERDOWN;
  // An arbitrary SDL finger id, to show below that it is not passed on: the first finger gets
  // pointer id 0.
  finger.tfinger.fingerId = 77;
  // SDL gives finger positions as fractions of the window, unlike the mouse's pixels.
  finger.tfinger.x = 0.5f;
  finger.tfinger.y = 0.25f;
  Push(finger);
  SDL_Event right{};
  right.type = SDL_MOUSEBUTTONUP;
  right.button.button = SDL_BUTTON_RIGHT;
  right.button.x = 449;
  right.button.y = 799;
  Push(right);

  std::vector<InputEvent> pointers;
  // Moves are left out, so the count covers presses and releases only. Four events were pushed and
  // three remain, since the synthetic press is dropped.
  for (const auto& e : Poll())
    if (e.kind == InputEvent::Kind::Pointer && e.pointer.phase != PointerPhase::Move) pointers.push_back(e);
  ASSERT_EQ(pointers.size(), 3u);
  EXPECT_EQ(pointers[0].pointer.pointerId, engine::PointerEvent::kMousePointer);
  EXPECT_EQ(pointers[0].pointer.phase, PointerPhase::Down);
  // The flipped y is height - 1 - y, here 799 - 20 = 779, so that the top row 0 becomes 799 and
  // the bottom row 799 becomes 0.
  EXPECT_EQ(pointers[0].pointer.position, (engine::Vec2{10, 779}));
  EXPECT_FALSE(pointers[0].pointer.isTouch);
  EXPECT_EQ(pointers[1].pointer.pointerId, 0) << "the first finger down";
  EXPECT_TRUE(pointers[1].pointer.isTouch);
  // The fractions are scaled first and flipped after: 0.5 * 450 = 225, and 0.25 * 800 = 200 gives
  // 799 - 200 = 599.
  EXPECT_EQ(pointers[1].pointer.position, (engine::Vec2{225, 599}));
  EXPECT_EQ(pointers[2].pointer.button, engine::PointerButton::Right);
  EXPECT_EQ(pointers[2].pointer.phase, PointerPhase::Up);
  EXPECT_EQ(pointers[2].pointer.position, (engine::Vec2{449, 0}));
}

TEST_F(SdlBackend, WheelNotchesComeAsScrollsAndAFlippedWheelTurnsTheSameWay) {
  Poll();
  // Leaves the remaining fields at zero, so the wheel is not marked as a touch unless a test sets
  // that itself.
  auto wheel = [](int x, int y, Uint32 direction) {
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.x = x;
    e.wheel.y = y;
    e.wheel.direction = direction;
    return e;
  };
  Push(wheel(0, 1, SDL_MOUSEWHEEL_NORMAL));
  Push(wheel(0, -1, SDL_MOUSEWHEEL_FLIPPED));  // the same turn of the finger on a "natural" touchpad
  Push(wheel(2, 0, SDL_MOUSEWHEEL_FLIPPED));
  SDL_Event touch = wheel(0, 5, SDL_MOUSEWHEEL_NORMAL);  // a touch seen again as a wheel: dropped
  touch.wheel.which = SDL_TOUCH_MOUSEID;
  Push(touch);
  std::vector<engine::Vec2> notches;
  for (const auto& e : Poll())
    if (e.kind == InputEvent::Kind::Scroll) notches.push_back(e.scroll);
  // A flipped wheel has both axes negated: (0, -1) becomes (0, 1) and (2, 0) becomes (-2, 0). The
  // touch wheel would have shown up as (0, 5).
  EXPECT_THAT(notches, ElementsAre(engine::Vec2{0, 1}, engine::Vec2{0, 1}, engine::Vec2{-2, 0}));
}

TEST_F(SdlBackend, BackAndEscapeAreOneKeyAndOtherKeysAreNotSent) {
  Poll();
  for (const SDL_Keycode sym : {SDLK_AC_BACK, SDLK_ESCAPE, SDLK_a, SDLK_BACKSPACE}) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = sym;
    Push(e);
  }
  std::vector<Key> keys;
  for (const auto& e : Poll())
    if (e.kind == InputEvent::Kind::Key) keys.push_back(e.key);
  // Four presses give three keys: the letter is left out, while both back keys come as Escape in
  // the order they were pushed.
  EXPECT_THAT(keys, ElementsAre(Key::Escape, Key::Escape, Key::Backspace));
}

TEST_F(SdlBackend, MinimisingHidingOrLosingFocusIsGoingToTheBackground) {
  Poll();
  // Takes away any request left from opening the window, since taking one clears it. The check
  // after the move then sees only what the move caused.
  platform->TakeRedrawRequest();
  PushWindowEvent(SDL_WINDOWEVENT_MOVED);
  Poll();
  EXPECT_FALSE(platform->TakeRedrawRequest()) << "moving the window loses nothing";
  std::vector<bool> pauses;
  // Only changes are recorded: the state at the time of subscribing is not sent, or the list would
  // begin with false.
  auto sub = platform->PauseObservable().Subscribe([&](bool p) { pauses.push_back(p); });
  EXPECT_TRUE(platform->ScreenVisible());
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // still in the background: no second notification
  Poll();
  EXPECT_FALSE(platform->ScreenVisible()) << "a minimised window is not drawn";
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);  // restored but unfocused: still in the background
  Poll();
  // Being seen and being paused are two separate states: restoring the window brings back the
  // first, and the second waits for the focus.
  EXPECT_TRUE(platform->ScreenVisible()) << "an unfocused window can still be seen";
  EXPECT_TRUE(platform->IsPaused());
  // Both events are handled in one poll, and each still sends its own notification instead of
  // cancelling the other out.
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  PushWindowEvent(SDL_WINDOWEVENT_HIDDEN);
  Poll();
  EXPECT_FALSE(platform->ScreenVisible());
  PushWindowEvent(SDL_WINDOWEVENT_SHOWN);
  Poll();
  // In order: minimised, focus gained, hidden, shown. Losing the focus while minimised and being
  // restored without it change nothing and add no entry.
  EXPECT_THAT(pauses, ElementsAre(true, false, true, false));
  EXPECT_TRUE(platform->TakeRedrawRequest()) << "coming back draws the window again";
  EXPECT_FALSE(platform->QuitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  Push(quit);
  Poll();
  EXPECT_TRUE(platform->QuitRequested()) << "closing the window (or SIGINT/SIGTERM) quits";
}

TEST_F(SdlBackend, LinksGoToXdgOpenAsOneArgument) {
  FakeHelper("xdg-open", 0);
  // A shell would split this address at the space, end the command at the semicolon and run the
  // part in brackets. Finding it again as a single recorded line shows that no shell took it
  // apart.
  platform->OpenURL("https://example.org/a b;$(rm -rf x)");
  Settle();
  EXPECT_THAT(ArgsOf("xdg-open"), ElementsAre("https://example.org/a b;$(rm -rf x)"));
}

TEST_F(SdlBackend, AFailingOpenerIsAWarning) {
  testing_support::LogCapture log;
  FakeHelper("xdg-open", 4);
  platform->OpenURL("https://example.org");
  Settle();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "xdg-open ended with status 4"));
}

TEST_F(SdlBackend, SharingMailsTheFileWhereAMailAppIsSetUpElseOpensItsFolder) {
  const auto file = root / "data" / "snapshot.jpg";
  std::ofstream(file) << "jpeg";
  engine::ShareRequest r;
  r.file = file;
  r.text = "My town: 123 points";
  r.title = "Share";
  r.subject = "Brelvin";
  std::vector<engine::ShareOutcome> outcomes;
  auto sub =
      platform->ShareOutcomes().Subscribe([&](const engine::ShareOutcome& o) { outcomes.push_back(o); });
  using Kind = engine::ShareOutcome::Kind;

  struct Case {
    const char* name;
    const char* mailHandler;  // what xdg-mime answers for mailto:
    int mailStatus;
    int openStatus;
    bool mailed;
    bool folderOpened;
    Kind outcome;
  };
  // The third row is the fallback chain: the mail helper is started and ends with 4, so the folder
  // is opened as well and the outcome is that of the folder. In the last row the opener itself
  // fails and there is nothing further to try.
  const Case cases[] = {
      {"a mail app", "thunderbird.desktop\n", 0, 0, true, false, Kind::Sent},
      {"no mail app", "", 0, 0, false, true, Kind::FolderOpened},
      {"a mail app that fails", "evolution.desktop\n", 4, 0, true, true, Kind::FolderOpened},
      {"nothing opens the folder", "", 0, 4, false, true, Kind::Failed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The recordings outlive the scripts, so without this a helper that is not called in this case
    // would seem to have been called with the last case's arguments.
    std::filesystem::remove(root / "xdg-email.args");
    std::filesystem::remove(root / "xdg-open.args");
    outcomes.clear();
    FakeHelper("xdg-mime", 0, c.mailHandler);
    FakeHelper("xdg-email", c.mailStatus);
    FakeHelper("xdg-open", c.openStatus);
    platform->Share(r);
    Settle();
    if (c.mailed)
      EXPECT_THAT(ArgsOf("xdg-email"), ElementsAre("--utf8", "--subject", "Brelvin", "--body",
                                                   "My town: 123 points", "--attach", file.string()));
    else
      EXPECT_TRUE(ArgsOf("xdg-email").empty()) << "no mail app: no mailto: link for a browser to lose";
    if (c.folderOpened)
      EXPECT_THAT(ArgsOf("xdg-open"), ElementsAre((root / "data").string())) << "the folder, not the file";
    else
      EXPECT_TRUE(ArgsOf("xdg-open").empty());
    // Asserted before the elements are read. It also shows that a failed mail attempt does not
    // send an outcome of its own before the folder's.
    ASSERT_EQ(outcomes.size(), 1u) << "one outcome per request";
    EXPECT_EQ(outcomes[0].kind, c.outcome);
    EXPECT_EQ(outcomes[0].file, file);
    EXPECT_EQ(outcomes[0].folder, root / "data");
  }
}

TEST_F(SdlBackend, WithoutTheDesktopHelpersSharingTellsWhyAndLinksAreAWarning) {
  testing_support::LogCapture log;
  const auto file = root / "data" / "snapshot.jpg";
  std::ofstream(file) << "jpeg";
  // Only our own folder on PATH, and nothing in it: no xdg-utils at all.
  setenv("PATH", (root / "bin").c_str(), 1);
  std::vector<engine::ShareOutcome> outcomes;
  auto sub =
      platform->ShareOutcomes().Subscribe([&](const engine::ShareOutcome& o) { outcomes.push_back(o); });
  engine::ShareRequest r;
  r.file = file;
  platform->Share(r);
  Settle();
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].kind, engine::ShareOutcome::Kind::Failed);
  // The reason names the folder opener, the last resort of a share.
  EXPECT_EQ(outcomes[0].detail, "xdg-open is not installed");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "xdg-utils"));

  // xdg-email alone (a broken install): still no mail without asking which app takes mailto:, and the folder
  // opens through xdg-open once that is there.
  FakeHelper("xdg-email", 0);
  // The fakes run even with PATH cut down to one folder, because they name /bin/sh by its full
  // path and use printf, which the usual shells have built in.
  FakeHelper("xdg-open", 0);
  outcomes.clear();
  platform->Share(r);
  Settle();
  EXPECT_TRUE(ArgsOf("xdg-email").empty());
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0].kind, engine::ShareOutcome::Kind::FolderOpened);

  std::filesystem::remove(root / "bin" / "xdg-open");
  platform->OpenURL("https://example.org");
  Settle();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "xdg-open is not installed"));
}

TEST_F(SdlBackend, SharingAFileThatIsNotThereIsAWarning) {
  testing_support::LogCapture log;
  FakeHelper("xdg-email", 0);
  engine::ShareRequest r;
  r.file = root / "data" / "missing.jpg";
  platform->Share(r);
  Settle();
  // The missing file is noticed before a helper is started.
  EXPECT_TRUE(ArgsOf("xdg-email").empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "missing.jpg"));
}

}  // namespace

namespace {

// A window keeps its last frame in the cache folder at quit, and the next window, on the same scene, starts
// from it, to the same pixels on its own surface.
TEST_F(SdlBackend, AWindowStartsFromTheFrameTheLastOneEndedOn) {
  const auto cache = root / "cache";
  const auto build = [](engine::App& app) {
    engine::Object& canvas = app.GetScene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    engine::Object& paper = canvas.AddChild("Paper");
    paper.Rect().StretchToParent();
    paper.AddComponent<engine::Image>().SetColor(engine::Color{0.95f, 0.93f, 0.85f, 1});
    engine::Object& box = canvas.AddChild("Box");
    // With anchors and pivot at zero the position is that of the box's lower left corner, measured
    // from the canvas's lower left corner.
    box.Rect().SetAnchors({0, 0}, {0, 0});
    box.Rect().SetPivot({0, 0});
    box.Rect().SetAnchoredPosition({40, 500});
    box.Rect().SetSizeDelta({200, 120});
    // Partly transparent over the paper, so the comparison covers blended pixels too.
    box.AddComponent<engine::Image>().SetColor(engine::Color{0.2f, 0.5f, 0.8f, 0.7f});
    auto& text = box.AddChild("Label").AddComponent<engine::Text>();
    text.Rect().StretchToParent();
    text.SetText("Ready");
    text.SetFontSize(32);
  };
  engine::render::Bitmap first;
  for (int start = 0; start < 2; ++start) {
    SCOPED_TRACE(start == 0 ? "the first window" : "the next one");
    if (start == 1) {
      // The old backend is destroyed before the new one is built. Assigning directly would
      // construct the second while the first still held its window.
      platform.reset();
      engine::SdlOptions o;
      o.dataDir = root / "data";
      o.language = "en";
      platform = std::make_unique<engine::SdlPlatform>(o);
    }
    platform->SetCacheFolder(cache);
    engine::App app(*platform);
    build(app);
    app.Run(3);
    // The cache folder does not exist at the first start, so there is no frame to start from; the
    // second start finds the one left by the first.
    EXPECT_EQ(app.Renderer().LastFrameFromSnapshot(), start == 1);
    // The window's own frame, drawn on its surface (whose format blends a text's edge a level apart from an
    // off-screen picture's): the next window's is the first one's.
    if (start == 0)
      first = app.Renderer().ReadFrame();
    else
      EXPECT_TRUE(testing_support::SamePixels(app.Renderer().ReadFrame(), first));
    // Looked for while the app is still alive, so the file must be there by the time Run returns.
    // The window's size is part of its name.
    EXPECT_TRUE(std::filesystem::is_regular_file(cache / "frame-450x800.snapshot"));
  }
}

TEST(ExternalCommandsTest, WhatAHelperPrintsIsReadBackWithoutEverBlockingEvenPastThePipesSize) {
  engine::ExternalCommands commands;
  // Stays empty until the callback runs, which tells a helper still running apart from one that
  // ended with status 0.
  std::optional<int> status;
  std::string output;
  // 200 000 bytes: three times what a pipe holds, so a loop that only read at the end would never see it end.
  ASSERT_TRUE(commands.StartCapturing({"sh", "-c", "head -c 200000 /dev/zero | tr '\\0' x; exit 3"},
                                      [&](int s, const std::string& out) {
                                        status = s;
                                        output = out;
                                      }));
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  // The callback is run from within Poll, so the loop sees the status right after the call that
  // delivered it. On a timeout the status stays empty and the assertion below fails.
  while (!status && std::chrono::steady_clock::now() < deadline) {
    commands.Poll();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  ASSERT_TRUE(status.has_value()) << "the helper never ended";
  // This is the shell's own exit status, given after the pipeline has finished.
  EXPECT_EQ(*status, 3);
  // Output past the limit is cut off, yet the helper can write to its end and its status still
  // arrives.
  EXPECT_EQ(output.size(), engine::ExternalCommands::kMaxOutput) << "kept up to the limit";
  EXPECT_EQ(output.find_first_not_of('x'), std::string::npos);

  // A program that cannot be started is reported by the return value, and it does not count as
  // running afterwards.
  EXPECT_FALSE(commands.StartCapturing({"/no/such/helper"}, [](int, const std::string&) {}));
  EXPECT_EQ(commands.Running(), 0u);
}

}  // namespace
