/*
 * Tests the parts around the game on a headless app: frame-rate policy, target-rate settings, link
 * opening, template preloading and the picture snapshot. Simulated input, time and share results
 * go in through the app and its platform; render intervals, logs, opened links, files and share
 * requests are read back. Several components are configured on an inactive object and activated
 * afterwards, so that their settings are in place when they start. The snapshot tests follow one
 * sequence, from busy popup and layout wait to capture, file write, share request and popup
 * answer, and break it at different points.
 */
#include "core/interaction/InteractionPrefabs.h"
#include "core/interaction/PopupController.h"
#include "core/layout/DynamicFramerate.h"
#include "core/layout/GraphicsSettings.h"
#include "core/layout/OpenUrlBehaviour.h"
#include "core/layout/Preloader.h"
#include "core/layout/RenderCamera.h"
#include "core/layout/SnapshotController.h"
#include "core/localization/LocalizedString.h"
#include "core/persistence/FileOps.h"
#include "engine/AppContext.h"
#include "engine/input/Key.h"
#include "engine/platform/Platform.h"
#include "engine/render/Bitmap.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace brelvin {
namespace {

using testing_support::HeadlessApp;

// ---------------------------------------------------------------- frame-rate policy

struct IntervalCase {
  int target;
  int framerate;
  // How many loop frames go by per drawn one; 0 and 1 both mean that no frame is skipped.
  int interval;
  // Label text: the requested rate when the interval is 1 or more, otherwise the loop's own rate.
  std::string shown;
};

// The interval is target / framerate in integer division, so 60 / 7 gives 8 and 50 / 7 gives 7. A
// framerate of zero or below, or one above the target, gives 0, and the label falls back to the
// target.
TEST(DynamicFramerateTest, RenderIntervalIsTheTruncatedQuotientAndZeroOrOneDrawEveryFrame) {
  const std::vector<IntervalCase> cases = {
      {60, 60, 1, "60"},   // active
      {60, 10, 6, "10"},   // idle
      {60, 0, 0, "60"},    // no division by zero: every frame drawn
      {60, 1, 60, "1"},    // once a second
      {60, 7, 8, "7"},     // 8.57 truncated
      {60, 120, 0, "60"},  // faster than the loop: every frame
      {60, -5, 0, "60"},   // nonsense stays harmless
      {30, 60, 0, "30"},   // the loop itself is slower
      {50, 7, 7, "7"},     // 7.14 truncated
      {0, 10, 6, "10"},    // the backend's own pace (60) when no target is set
  };
  HeadlessApp app;
  auto& object = app.Scene().CreateObject("Framerate");
  auto& label = object.AddChild("Label").AddComponent<engine::Text>();
  auto& policy = object.AddComponent<DynamicFramerate>();
  policy.FramerateText = &label;
  for (const auto& c : cases) {
    SCOPED_TRACE("target " + std::to_string(c.target) + ", framerate " + std::to_string(c.framerate));
    app.Platform().SetVSync(true);
    app.Platform().SetTargetFrameRate(c.target);
    policy.SetFramerate(c.framerate);
    EXPECT_EQ(app.Platform().RenderInterval(), c.interval);
    EXPECT_EQ(label.GetText(), c.shown);
    EXPECT_FALSE(app.Platform().VSync());
  }
}

// Runs a loop of 60 frames per second with an active rate of 60 and an idle rate of 10, so the
// expected intervals are 60 / 60 = 1 and 60 / 10 = 6.
class DynamicFramerateFlow : public ::testing::Test {
 protected:
  void SetUp() override {
    app.Platform().SetTargetFrameRate(60);
    auto& object = app.Scene().CreateObject("Framerate");
    object.SetActive(false);  // configured before it wakes, as the scene would be
    label = &object.AddChild("Label").AddComponent<engine::Text>();
    policy = &object.AddComponent<DynamicFramerate>();
    policy->ActiveFramerate = 60;
    policy->IdleFramerate = 10;
    policy->FramerateText = label;
    object.SetActive(true);
    app.Frame();
  }
  int Interval() { return app.Platform().RenderInterval(); }
  void ExpectActive() {
    EXPECT_EQ(Interval(), 1);
    EXPECT_EQ(label->GetText(), "60");
    EXPECT_FALSE(policy->IsIdling());
  }
  void ExpectIdle() {
    EXPECT_EQ(Interval(), 6);
    EXPECT_EQ(label->GetText(), "10");
    EXPECT_TRUE(policy->IsIdling());
  }

  HeadlessApp app;
  engine::Text* label = nullptr;
  DynamicFramerate* policy = nullptr;
};

// A timer count of -1 means no countdown is running. None starts before a first input, so ten
// quiet seconds, well over the idle delay, change nothing.
TEST_F(DynamicFramerateFlow, StartsActiveAndWaitsForAFirstInputBeforeCountingDown) {
  ExpectActive();
  EXPECT_EQ(policy->TimerCount(), -1.f);
  app.Advance(10);
  ExpectActive();
}

// The held touch keeps refilling the countdown, which is why it still reads 3 after ten seconds.
// Counting starts at the release: after 2.9 s the rate is still active, after 3.1 s it is idle,
// and a new touch restores the active rate within one frame.
TEST_F(DynamicFramerateFlow, AHeldTouchKeepsTheActiveRateThenIdlesThreeSecondsAfterIt) {
  app.Platform().TouchDown(0, {100, 100});
  for (int second = 0; second < 10; ++second) {
    app.Advance(1);
    SCOPED_TRACE("touch held for " + std::to_string(second + 1) + " s");
    ExpectActive();
    EXPECT_FLOAT_EQ(policy->TimerCount(), 3.f);
  }
  app.Platform().TouchUp(0, {100, 100});
  app.Advance(2.9);
  ExpectActive();
  app.Advance(0.2);
  ExpectIdle();
  EXPECT_EQ(policy->TimerCount(), -1.f) << "the countdown is over";
  app.Advance(5);
  ExpectIdle();

  app.Platform().TouchDown(0, {100, 100});
  app.Frame();
  ExpectActive();
  app.Platform().TouchUp(0, {100, 100});
  app.Frame();
}

// Reaching 0 and switching to idle are two separate steps, so at a count of 0 the policy is still
// active. The tolerance of 2 steps leaves room for the frames around the key press and for
// rounding.
TEST_F(DynamicFramerateFlow, TheCountdownRunsOutOnOneStepAndSwitchesOnTheNext) {
  app.Platform().KeyDown(engine::Key::Escape);
  app.Frame();
  app.Platform().KeyUp(engine::Key::Escape);
  // Step through fixed steps until the countdown reads 0, then one more step goes idle.
  int steps = 0;
  // The exact comparison needs the countdown to rest on 0 for one step; the limit of 400 ends the
  // loop if that value is missed.
  while (policy->TimerCount() != 0.f && steps < 400) {
    app.Advance(engine::App::kFixedStep);
    ++steps;
  }
  ASSERT_EQ(policy->TimerCount(), 0.f);
  EXPECT_NEAR(steps, 150, 2) << "3 s of 0.02 s steps";
  ExpectActive();
  app.Advance(engine::App::kFixedStep);
  ExpectIdle();
}

// With sleeps passing simulated time, the loop can wait out the delay in a few long frames, and
// the policy must still be woken about 3 s after the release. Counting down frame by frame at 60
// frames per second would take some 180 frames, far over the limit of 10.
TEST_F(DynamicFramerateFlow, ALoopThatSleepsWhileNothingHappensStillWakesForTheIdleRate) {
  app.Platform().SetSleepsPass(true);
  app.Platform().TouchDown(0, {100, 100});
  app.Frame();
  app.Platform().TouchUp(0, {100, 100});
  app.Frame();
  const double released = app.Time();
  int frames = 0;
  while (!policy->IsIdling() && frames < 50) {
    app.Frame();
    ++frames;
  }
  ExpectIdle();
  EXPECT_LT(frames, 10) << "slept through the countdown instead of counting it down frame by frame";
  EXPECT_GE(app.App().Stats().idleWaits, 1u);
  EXPECT_NEAR(app.Time() - released, DynamicFramerate::kIdleDelay, 0.05)
      << "idle on time, 3 s after the touch";
}

struct InputCase {
  std::string name;
  std::function<void(engine::HeadlessPlatform&)> press;
  std::function<void(engine::HeadlessPlatform&)> release;
  bool heldCounts;  // does the input keep counting while held, frame after frame
};

// Each round goes idle, presses, holds for 5 s and releases. A held touch or primary button stays
// active throughout, while a held key counts in its first frame alone, so after 5 s it is past the
// 3 s delay and idle again.
TEST_F(DynamicFramerateFlow, TouchesThePrimaryButtonAndTheBackKeyWakeItOtherButtonsDoNot) {
  const std::vector<InputCase> cases = {
      {"touch",
       [](auto& p) {
         p.TouchDown(0, {50, 50});
       },
       [](auto& p) {
         p.TouchUp(0, {50, 50});
       },
       true},
      {"primary button",
       [](auto& p) {
         p.PointerDown({50, 50});
       },
       [](auto& p) {
         p.PointerUp({50, 50});
       },
       true},
      {"back key", [](auto& p) { p.KeyDown(engine::Key::Escape); },
       [](auto& p) { p.KeyUp(engine::Key::Escape); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Go idle first.
    app.Platform().KeyDown(engine::Key::Escape);
    // The key needs a frame in which it is down, because a countdown starts only from an input;
    // 3.2 s then runs just past the delay.
    app.Frame();
    app.Platform().KeyUp(engine::Key::Escape);
    app.Advance(3.2);
    ExpectIdle();

    c.press(app.Platform());
    app.Frame();
    ExpectActive();
    app.Advance(5);
    if (c.heldCounts)
      ExpectActive();
    else
      ExpectIdle();  // only the frame the key went down counts
    c.release(app.Platform());
    app.Frame();
  }

  // A right click or an unrelated key leaves the idle rate alone.
  app.Advance(3.2);
  ExpectIdle();
  app.Platform().PointerDown({50, 50}, engine::PointerButton::Right);
  app.Platform().KeyDown(engine::Key::Return);
  app.Frame();
  ExpectIdle();
  app.Platform().PointerUp({50, 50}, engine::PointerButton::Right);
  app.Platform().KeyUp(engine::Key::Return);
  app.Frame();
}

// ---------------------------------------------------------------- graphics settings

TEST(GraphicsSettingsTest, SetsTheTargetRateAtStartWithVSyncOff) {
  HeadlessApp app;
  app.Platform().SetVSync(true);
  auto& object = app.Scene().CreateObject("Graphics");
  // The rate is set before activation because the component applies it when it starts, and VSync
  // is on so that turning it off can be seen.
  object.SetActive(false);
  auto& settings = object.AddComponent<GraphicsSettings>();
  settings.targetFrameRate = 45;
  object.SetActive(true);
  app.Frame();
  EXPECT_EQ(app.Platform().TargetFrameRate(), 45);
  EXPECT_FALSE(app.Platform().VSync());
}

// Blanks around the number, a single leading plus and a minus sign are accepted. The whole text
// must be one integer that fits an int: 2147483647 passes and 2147483648 does not. A refused text
// changes nothing, so the platform keeps the 60 set before each case.
TEST(GraphicsSettingsTest, ARateTypedAsTextIsTakenOnlyWhenItIsAnInteger) {
  struct Case {
    std::string text;
    std::optional<int> taken;
  };
  const std::vector<Case> cases = {
      {"30", 30},
      {" 45 ", 45},
      {"+20", 20},
      {"-1", -1},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"", std::nullopt},
      {"abc", std::nullopt},
      {"12.5", std::nullopt},
      {"3e2", std::nullopt},
      {"0x10", std::nullopt},
      {"12 fps", std::nullopt},
      {"+-3", std::nullopt},
      {"+", std::nullopt},
  };
  HeadlessApp app;
  auto& settings = app.Scene().CreateObject("Graphics").AddComponent<GraphicsSettings>();
  app.Frame();
  for (const auto& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    app.Platform().SetTargetFrameRate(60);
    settings.SetFramerate(std::string_view(c.text));
    EXPECT_EQ(app.Platform().TargetFrameRate(), c.taken.value_or(60));
  }
}

// ---------------------------------------------------------------- opening a link

TEST(OpenUrlBehaviourTest, HandsItsLinkToThePlatform) {
  HeadlessApp app;
  auto& link = app.Scene().CreateObject("Link").AddComponent<OpenUrlBehaviour>();
  link.SetUrl("https://example.org/rules");
  link.OpenUrl();
  EXPECT_EQ(app.OpenedUrls(), (std::vector<std::string>{"https://example.org/rules"}));
}

// The scheme is compared without regard to case, https needs both slashes and a host, and mailto
// needs something after the colon. Each case checks the opener and IsAllowedUrl together, so the
// two cannot drift apart, and a refusal leaves a warning in the log.
TEST(OpenUrlBehaviourTest, OnlyWebPagesOverHttpsAndMailAddressesAreOpened) {
  HeadlessApp app;
  auto& link = app.Scene().CreateObject("Link").AddComponent<OpenUrlBehaviour>();
  struct Case {
    const char* url;
    bool opened;
  };
  const Case cases[] = {
      {"https://example.org/rules", true},
      {"HTTPS://example.org", true},
      {"mailto:someone@example.org?subject=Sheet", true},
      {"http://example.org", false},  // in the clear
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"steam://run/1", false},  // another app's scheme
      {"https:/example.org", false},
      {"https:///etc/passwd", false},
      {"mailto:", false},
      {"--help", false},
      {"", false},
      {"Localized text not found", false},  // a missing key must not reach the opener
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    app.Platform().ClearRequests();
    link.SetUrl(c.url);
    link.OpenUrl();
    EXPECT_EQ(app.OpenedUrls().size(), c.opened ? 1u : 0u);
    EXPECT_EQ(OpenUrlBehaviour::IsAllowedUrl(c.url), c.opened);
  }
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "only https: and mailto: links are opened"));
}

// ---------------------------------------------------------------- preloader

// Records when its object is deactivated, to see the order instances go in.
class DisableProbe : public engine::Component {
 public:
  // Keeps a plain pointer to the log, which has to outlive the object because teardown also writes
  // to it.
  explicit DisableProbe(std::vector<std::string>* log) : _log(log) {}

 protected:
  void OnDisable() override { _log->push_back(GetObject().Name()); }

 private:
  std::vector<std::string>* _log;
};

// Registers three templates that count their own builds, and leaves the preloader's object
// inactive so that a test can fill in `Templates` before it starts.
class PreloaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const std::string name : {"Card", "Rail", "Panel"}) {
      app.Context().Resources().RegisterPrefab(
          "Prefabs/" + name, [this, name](engine::Scene& scene, engine::Object* parent) -> engine::Object& {
            ++built[name];
            auto& o = scene.CreateObject(name, parent);
            o.AddComponent<DisableProbe>(&disabled);
            return o;
          });
    }
    holder = &app.Scene().CreateObject("Preloader");
    holder->SetActive(false);
    preloader = &holder->AddComponent<Preloader>();
  }
  std::vector<std::string> ChildNames() const {
    std::vector<std::string> out;
    for (const auto& c : holder->Children()) out.push_back(c->Name());
    return out;
  }

  // Before the app: the probes write into them while the scene is torn down.
  std::map<std::string, int> built;
  std::vector<std::string> disabled;
  HeadlessApp app;
  engine::Object* holder = nullptr;
  Preloader* preloader = nullptr;
};

// The first frame builds the instances as active children and the second removes them, so they
// live for one frame in between. Five more frames with unchanged counts show that nothing is built
// again.
TEST_F(PreloaderTest, BuildsEachTemplateOnceAndDropsThemAllAFrameLaterInCreationOrder) {
  preloader->Templates = {"Prefabs/Card", "Prefabs/Rail", "Prefabs/Panel"};
  holder->SetActive(true);
  app.Frame();
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Card", "Rail", "Panel"}));
  for (const auto& c : holder->Children()) EXPECT_TRUE(c->ActiveInHierarchy());
  EXPECT_TRUE(disabled.empty());
  app.Frame();
  EXPECT_EQ(disabled, (std::vector<std::string>{"Card", "Rail", "Panel"}));
  EXPECT_EQ(holder->ChildCount(), 0u);
  app.Frames(5);
  EXPECT_EQ(built, (std::map<std::string, int>{{"Card", 1}, {"Rail", 1}, {"Panel", 1}})) << "once, at start";
}

// A path without a prefab is skipped with a warning that names it; it must not stop the loop
// before Panel is reached.
TEST_F(PreloaderTest, AnUnknownTemplateIsReportedAndTheOthersStillWarmUp) {
  preloader->Templates = {"Prefabs/Card", "Prefabs/Missing", "Prefabs/Panel"};
  holder->SetActive(true);
  app.Frame();
  EXPECT_EQ(ChildNames(), (std::vector<std::string>{"Card", "Panel"}));
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Warning, "Prefabs/Missing"));
  app.Frame();
  EXPECT_EQ(holder->ChildCount(), 0u);
}

// Deactivation comes between building and dropping. The waiting routine ends there, so Card stays
// as a child, and reactivation neither resumes the drop nor builds a second Card.
TEST_F(PreloaderTest, StopsWhenItsObjectIsDeactivatedDuringTheWait) {
  preloader->Templates = {"Prefabs/Card"};
  holder->SetActive(true);
  app.Frame();
  holder->SetActive(false);
  disabled.clear();
  app.Frames(3);
  EXPECT_EQ(holder->ChildCount(), 1u) << "the routine ended with its object";
  holder->SetActive(true);
  app.Frames(3);
  EXPECT_EQ(holder->ChildCount(), 1u);
  EXPECT_EQ(built["Card"], 1) << "start runs once";
}

// ---------------------------------------------------------------- snapshot

// Fails one kind of call, as a full or read-only disk would.
class FailingRename : public FileOps {
 public:
  // Writing the temporary file still works; just the last step, moving it over the real name,
  // fails. That is the point at which an older picture must survive.
  int Rename(const char*, const char*) override {
    errno = EROFS;
    return -1;
  }
};

// Wires a popup, four texts, a camera and a separate canvas to the controller while its object is
// still inactive. The picture's canvas has a red fill of its own, so a saved picture can be traced
// to its source.
class SnapshotTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& canvas = app.Scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    popup = &InteractionPrefabs::BuildPopup(canvas);

    auto& shell = canvas.AddChild("Share");
    shell.SetActive(false);
    loading = &shell.AddChild("Loading").AddComponent<LocalizedString>();
    loading->SetValue("Preparing the picture");
    text = &shell.AddChild("Text").AddComponent<LocalizedString>();
    text->SetValue("My town scored 123");
    title = &shell.AddChild("Title").AddComponent<LocalizedString>();
    title->SetValue("Share the sheet");
    subject = &shell.AddChild("Subject").AddComponent<LocalizedString>();  // no text for this one
    camera = &shell.AddComponent<RenderCamera>();
    controller = &shell.AddComponent<SnapshotController>();

    // Behind the main canvas in root order: the picture's layout is never seen on screen.
    auto& picture = app.Scene().CreateObject("SnapshotCanvas");
    picture.SetAsFirstSibling();
    snapshotCanvas = &picture.AddComponent<engine::Canvas>();
    auto& fill = picture.AddChild("Fill");
    fill.Rect().StretchToParent();
    fill.AddComponent<engine::Image>().SetColor({0.9f, 0.1f, 0.1f, 1});
    picture.SetActive(false);
    camera->TargetCanvas = snapshotCanvas;

    controller->Loading = loading;
    controller->Text = text;
    controller->Title = title;
    controller->Subject = subject;
    controller->PopupController = popup;
    controller->SnapshotCanvas = snapshotCanvas;
    controller->RenderCamera = camera;
    shell.SetActive(true);
    app.Frame();
  }
  std::filesystem::path File() const { return app.DataPath() / "snapshot.jpg"; }
  bool CanvasActive() const { return snapshotCanvas->GetObject().ActiveSelf(); }

  HeadlessApp app;
  PopupController* popup = nullptr;
  LocalizedString* loading = nullptr;
  LocalizedString* text = nullptr;
  LocalizedString* title = nullptr;
  LocalizedString* subject = nullptr;
  RenderCamera* camera = nullptr;
  SnapshotController* controller = nullptr;
  engine::Canvas* snapshotCanvas = nullptr;
};

// Follows one successful run: the busy box and the picture's canvas come up within the call,
// nothing is shared at 0.45 s, and by 0.65 s the file is written and shared and the popup
// answered. The older file is put there first to show that it is replaced.
TEST_F(SnapshotTest, WritesTheSheetAsJpegSharesItAndClosesTheBusyPopup) {
  ASSERT_TRUE(engine::Platform::WriteAllBytes(File(), "an older picture"));
  controller->TakeSnapshot();

  // Busy: the off-screen layout is up and a button-less box says why.
  EXPECT_TRUE(CanvasActive());
  ASSERT_TRUE(popup->IsOpen());
  PopupModel* model = popup->Model();
  ASSERT_NE(model, nullptr);
  EXPECT_TRUE(model->IsLoading());
  EXPECT_FALSE(model->ShowActionButtons());
  EXPECT_FALSE(model->HasBackground());
  EXPECT_EQ(model->Title(), std::optional<std::string>(""));
  EXPECT_FLOAT_EQ(model->ParentHeightFraction(), 0.85f);
  EXPECT_EQ(popup->LoadingText->GetText(), "Preparing the picture");
  EXPECT_TRUE(popup->LoadingIndicator->ActiveSelf());
  EXPECT_TRUE(controller->InProgress());

  app.Advance(0.45);
  EXPECT_TRUE(app.SharedRequests().empty()) << "half a second first, for the layout to settle";
  EXPECT_TRUE(popup->IsOpen());

  app.Advance(0.2);
  ASSERT_EQ(app.SharedRequests().size(), 1u);
  const engine::ShareRequest& request = app.SharedRequests().front();
  EXPECT_EQ(request.file, File());
  EXPECT_EQ(request.text, std::optional<std::string>("My town scored 123"));
  EXPECT_EQ(request.title, std::optional<std::string>("Share the sheet"));
  EXPECT_EQ(request.subject, std::nullopt) << "absent texts are left out";

  auto picture = engine::render::Bitmap::Load(File());
  ASSERT_TRUE(picture.has_value()) << "the earlier file is replaced by a readable JPEG";
  const auto screen = app.Platform().GetScreenSize();
  EXPECT_EQ(picture->Width(), screen.width);
  EXPECT_EQ(picture->Height(), screen.height);
  const auto centre = picture->Pixel(screen.width / 2, screen.height / 2);
  // The fill is 0.9 red and 0.1 green, about 230 and 26 of 255. JPEG is lossy, so the check uses
  // wide bounds rather than exact values.
  EXPECT_GT(centre.r, 200) << "the snapshot canvas, not the screen, is in the picture";
  EXPECT_LT(centre.g, 60);
  EXPECT_FALSE(std::filesystem::exists(app.DataPath() / "snapshot.jpg.tmp"));

  EXPECT_FALSE(model->IsLoading());
  EXPECT_FALSE(popup->IsOpen()) << "answered";
  EXPECT_FALSE(CanvasActive());
  EXPECT_EQ(controller->Texture(), nullptr) << "released with the popup's answer";
  EXPECT_FALSE(controller->InProgress());
  app.Advance(0.5);
  EXPECT_FALSE(popup->Popup->ActiveSelf()) << "the box has played its way out";
}

// Notes the first frame with the indicator hidden and the first with a share request, and wants
// the second exactly one later. Had both happened in the same frame, the two numbers would be
// equal and the test would fail.
TEST_F(SnapshotTest, TheIndicatorGoesBeforeTheShareSheetIsHandedTheFile) {
  bool loadingWhenShared = true;
  bool fileWhenShared = false;
  controller->TakeSnapshot();
  PopupModel* model = popup->Model();
  // Frame by frame: the share request shows up one frame after the indicator is hidden.
  std::optional<int> hiddenAt, sharedAt;
  for (int frame = 0; frame < 60 && !sharedAt; ++frame) {
    app.Frame();
    if (!hiddenAt && !model->IsLoading()) hiddenAt = frame;
    if (!app.SharedRequests().empty()) {
      sharedAt = frame;
      loadingWhenShared = model->IsLoading();
      fileWhenShared = std::filesystem::exists(File());
    }
  }
  ASSERT_TRUE(hiddenAt && sharedAt);
  EXPECT_EQ(*sharedAt, *hiddenAt + 1);
  EXPECT_FALSE(loadingWhenShared);
  EXPECT_TRUE(fileWhenShared);
}

// The rename fails after the temporary file is written, so this covers the clean-up: error logged,
// temporary file removed, popup closed, texture released and the older picture untouched.
TEST_F(SnapshotTest, AFileThatCannotBeWrittenIsLoggedAndThePopupStillCloses) {
  ASSERT_TRUE(engine::Platform::WriteAllBytes(File(), "an older picture"));
  FailingRename failing;
  controller->SetFileOps(&failing);
  controller->TakeSnapshot();
  app.Advance(1);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "snapshot.jpg"));
  EXPECT_TRUE(app.SharedRequests().empty()) << "nothing to share";
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(popup->Model()->IsLoading());
  EXPECT_FALSE(CanvasActive());
  EXPECT_EQ(controller->Texture(), nullptr);
  EXPECT_EQ(engine::Platform::ReadAllBytes(File()), std::optional<std::string>("an older picture"))
      << "the earlier file is left whole";
  EXPECT_FALSE(std::filesystem::exists(app.DataPath() / "snapshot.jpg.tmp"));

  controller->SetFileOps(nullptr);
  controller->TakeSnapshot();
  app.Advance(1);
  EXPECT_EQ(app.SharedRequests().size(), 1u) << "the next try works";
}

// Fails before there is a picture at all, yet has to go through the same closing steps as a failed
// write, or the busy box without buttons would stay up for good.
TEST_F(SnapshotTest, NoCameraIsAFailureTooNotAStuckPopup) {
  controller->RenderCamera = nullptr;
  controller->TakeSnapshot();
  app.Advance(1);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "snapshot"));
  EXPECT_TRUE(app.SharedRequests().empty());
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(CanvasActive());
}

// The second call lands at 0.2 s, inside the half-second wait. Had it started a run of its own,
// the 1.5 s that follow would be enough for a second share request.
TEST_F(SnapshotTest, ASecondPressWhileBusyIsIgnored) {
  controller->TakeSnapshot();
  app.Advance(0.2);
  controller->TakeSnapshot();
  app.Advance(1.5);
  EXPECT_EQ(app.SharedRequests().size(), 1u);
  EXPECT_FALSE(popup->IsOpen());
}

// Closing the busy box does not cancel the work: the routine goes on without the popup, and it
// still has to hide the canvas, release the texture and clear its busy state.
TEST_F(SnapshotTest, ThePopupAnsweredEarlyByTheBackKeyStillEndsCleanly) {
  controller->TakeSnapshot();
  app.Advance(0.2);
  popup->SetCancel();  // what the back key does to an open popup
  app.Advance(1);
  EXPECT_EQ(app.SharedRequests().size(), 1u) << "the picture is still taken and shared";
  EXPECT_FALSE(CanvasActive());
  EXPECT_EQ(controller->Texture(), nullptr);
  EXPECT_FALSE(controller->InProgress());
}

// Deactivation has to clean up by itself: the popup and the canvas are checked before another
// frame runs. No file or request may follow, and the busy state must be cleared, or the later
// snapshot would be ignored like a second press.
TEST_F(SnapshotTest, DeactivatedMidWayItStopsAndLeavesNothingBehind) {
  controller->TakeSnapshot();
  app.Advance(0.2);
  controller->GetObject().SetActive(false);
  EXPECT_FALSE(popup->IsOpen());
  EXPECT_FALSE(CanvasActive());
  app.Advance(1.5);
  EXPECT_TRUE(app.SharedRequests().empty());
  EXPECT_FALSE(std::filesystem::exists(File()));

  controller->GetObject().SetActive(true);
  controller->TakeSnapshot();
  app.Advance(1);
  EXPECT_EQ(app.SharedRequests().size(), 1u) << "a later snapshot is not blocked by the abandoned one";
}

// The player is told what became of the picture once the busy box is gone.
class SnapshotMessages : public SnapshotTest {
 protected:
  // Adds the three message texts that the base fixture leaves unset. Their {0} is filled with the
  // data folder when writing fails and with the file's path in the two share messages.
  void SetUp() override {
    SnapshotTest::SetUp();
    auto& shell = controller->GetObject();
    writeFailed = &shell.AddChild("WriteFailed").AddComponent<LocalizedString>();
    writeFailed->SetValue("Could not save the picture in {0}");
    folderOpened = &shell.AddChild("FolderOpened").AddComponent<LocalizedString>();
    folderOpened->SetValue("No mail app: the picture is {0}");
    shareFailed = &shell.AddChild("ShareFailed").AddComponent<LocalizedString>();
    shareFailed->SetValue("Nothing could share {0}");
    controller->WriteFailed = writeFailed;
    controller->FolderOpened = folderOpened;
    controller->ShareFailed = shareFailed;
  }
  // The popup shows `message` as a plain box the player answers.
  void ExpectTold(const std::string& message) {
    // Checks the message and then answers it with OK, so the popup is closed and free for the next
    // round when the helper returns.
    EXPECT_EQ(controller->LastMessage(), message);
    ASSERT_TRUE(popup->IsOpen()) << "the message stays until the player answers it";
    PopupModel* model = popup->Model();
    ASSERT_NE(model, nullptr);
    EXPECT_EQ(model->Title(), std::optional<std::string>(message));
    EXPECT_TRUE(model->ShowActionButtons());
    EXPECT_FALSE(model->IsLoading()) << "no busy indicator on a message";
    EXPECT_EQ(popup->TitleText->GetText(), message);
    EXPECT_FALSE(CanvasActive());
    popup->SetOk();
    app.Advance(0.5);
    EXPECT_FALSE(popup->IsOpen());
    EXPECT_FALSE(popup->Popup->ActiveSelf());
  }

  LocalizedString* writeFailed = nullptr;
  LocalizedString* folderOpened = nullptr;
  LocalizedString* shareFailed = nullptr;
};

// The outcome is fixed before the snapshot, so it comes with the request. Sent must leave the last
// message as it was and the popup closed; the other two fill in the file's path.
TEST_F(SnapshotMessages, AMailNeedsNoWordButAnOpenedFolderOrAFailureIsSaid) {
  struct Case {
    engine::ShareOutcome::Kind kind;
    std::string told;  // empty: nothing to say
  };
  const Case cases[] = {
      {engine::ShareOutcome::Kind::Sent, ""},
      {engine::ShareOutcome::Kind::FolderOpened, "No mail app: the picture is " + File().string()},
      {engine::ShareOutcome::Kind::Failed, "Nothing could share " + File().string()},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.told);
    app.Platform().SetShareOutcome(c.kind, "reason");
    const std::string before = controller->LastMessage();
    controller->TakeSnapshot();
    app.Advance(1);
    // Requests pile up across the rounds, so the expected count is the case's position: &c - cases
    // is 0 for the first, giving 1, then 2 and 3.
    ASSERT_EQ(app.SharedRequests().size(), static_cast<std::size_t>(&c - cases + 1));
    if (c.told.empty()) {
      EXPECT_EQ(controller->LastMessage(), before);
      EXPECT_FALSE(popup->IsOpen());
    } else {
      ExpectTold(c.told);
    }
  }
}

// With no preset outcome the request stays open until one is announced by hand. The controller
// matches an announcement by file, so other.jpg is passed over; the first match shows the message
// and ends the request, which leaves the late one without effect.
TEST_F(SnapshotMessages, AnOutcomeThatComesFramesLaterIsSaidThenAndOnlyOnce) {
  // A desktop answers once its helpers have run: the outcome comes after the busy box has gone.
  app.Platform().SetShareOutcome(std::nullopt);
  controller->TakeSnapshot();
  app.Advance(1);
  ASSERT_EQ(app.SharedRequests().size(), 1u);
  EXPECT_FALSE(popup->IsOpen());
  using Kind = engine::ShareOutcome::Kind;
  // Another file's outcome is none of the controller's business.
  app.Platform().AnnounceShareOutcome({Kind::Failed, app.DataPath() / "other.jpg", app.DataPath(), "x"});
  app.Frame();
  EXPECT_TRUE(controller->LastMessage().empty());
  EXPECT_FALSE(popup->IsOpen());

  app.Platform().AnnounceShareOutcome({Kind::FolderOpened, File(), app.DataPath(), {}});
  app.Frame();
  ExpectTold("No mail app: the picture is " + File().string());

  // The same request does not end twice.
  app.Platform().AnnounceShareOutcome({Kind::Failed, File(), app.DataPath(), "late"});
  app.Frame();
  EXPECT_EQ(controller->LastMessage(), "No mail app: the picture is " + File().string());
  EXPECT_FALSE(popup->IsOpen());
}

TEST_F(SnapshotMessages, APictureThatCannotBeWrittenIsSaidAfterTheBusyBox) {
  FailingRename failing;
  controller->SetFileOps(&failing);
  controller->TakeSnapshot();
  app.Advance(1);
  EXPECT_TRUE(app.SharedRequests().empty());
  ExpectTold("Could not save the picture in " + app.DataPath().string());
}

// The disk takes 1024 bytes and then refuses, so the failure falls in the middle of the temporary
// file, not at the rename. This relies on the encoded picture being larger than 1024 bytes.
TEST_F(SnapshotMessages, ADataFolderThatFillsUpWhileThePictureIsWrittenIsSaidAndLeavesNoPartialFile) {
  // A disk that fills up part-way: the first bytes go, then there is no room left.
  class FillingUp : public FileOps {
   public:
    long Write(int fd, const void* data, std::size_t size) override {
      if (_written >= 1024) {
        errno = ENOSPC;
        return -1;
      }
      // Cuts the write down to the room that is left: with 900 bytes used, a request for 500
      // writes 124. The check above keeps the unsigned subtraction from wrapping around.
      const long n = FileOps::Write(fd, data, std::min<std::size_t>(size, 1024 - _written));
      if (n > 0) _written += static_cast<std::size_t>(n);
      return n;
    }

   private:
    std::size_t _written = 0;
  } full;
  ASSERT_TRUE(engine::Platform::WriteAllBytes(File(), "an older picture"));
  controller->SetFileOps(&full);
  controller->TakeSnapshot();
  app.Advance(1);
  EXPECT_TRUE(app.SharedRequests().empty()) << "a partial picture is never handed on";
  EXPECT_EQ(engine::Platform::ReadAllBytes(File()), std::optional<std::string>("an older picture"));
  EXPECT_FALSE(std::filesystem::exists(app.DataPath() / "snapshot.jpg.tmp"));
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "snapshot.jpg"));
  ExpectTold("Could not save the picture in " + app.DataPath().string());
}

}  // namespace
}  // namespace brelvin
