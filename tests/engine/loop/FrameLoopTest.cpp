/*
 * Runs a headless app frame by frame and checks what each frame does, when it reaches the screen
 * and when the loop may sleep instead of running the next one. Small components placed in the
 * scene log the phases that reach them or cause one kind of activity, such as a visible change, an
 * exception or a quit request. The tests then compare counters of the app and its platform before
 * and after a number of frames. The fixture has already run two frames when a test starts, so
 * totals include those and most checks use differences. The last test drives a scheduler alone,
 * without an app.
 */
#include "engine/App.h"
#include "engine/AppContext.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/async/Scheduler.h"
#include "engine/async/Task.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessApp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::Object;
using testing::ElementsAre;
using testing_support::HeadlessApp;

struct Journal {
  std::vector<std::string> lines;
  void Add(std::string line) { lines.push_back(std::move(line)); }
};

// Notes how many presents had happened when its object was really destroyed, which places the
// deferred destruction before or after the drawing of the frame.
class DestroyLogger : public engine::Component {
 public:
  Journal* journal = nullptr;
  engine::HeadlessPlatform* platform = nullptr;

 protected:
  void OnDestroy() override {
    journal->Add("destroy after " + std::to_string(platform->PresentCount()) + " presents");
  }
};

// Writes down which phase of the frame reached it. When `act` is set, its next Update starts one of each
// kind of deferred work so the test can see where in the frame each one lands.
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::ILayoutSelfController {
 public:
  Journal* journal = nullptr;
  engine::HeadlessPlatform* platform = nullptr;
  // Works once: the next recorded Update clears it and starts the deferred work. It has no effect
  // while record is false.
  bool act = false;
  bool record = false;
  // Counted even while record is off, so the fixed step test can use it without filling the
  // journal.
  int fixedSteps = 0;

  void OnPointerDown(engine::PointerEventData&) override {
    if (record) journal->Add("input");
  }
  void SetLayoutHorizontal() override {
    if (record) journal->Add("layout");
  }
  // Left empty so that one layout pass writes one "layout" line, from the horizontal step.
  void SetLayoutVertical() override {}

 protected:
  // Signs up with the layout pass while enabled; OnDisable takes it back with the same argument,
  // so the two must change together.
  void OnEnable() override { Rect().AddLayoutParticipant(false); }
  void OnDisable() override { Rect().RemoveLayoutParticipant(false); }
  void FixedUpdate(float) override {
    ++fixedSteps;
    if (record) journal->Add("fixed");
  }
  void Update(float) override {
    if (!record) return;
    journal->Add("update");
    if (!act) return;
    act = false;
    // A delay of zero still goes through the scheduler, so the callback does not run inside this
    // Update but after it, before the late updates of the same frame.
    _timer.Bind(Context().Scheduler());
    _timer.SetCallback([this] { journal->Add("continuation"); });
    _timer.ArmAfter(0);
    _endOfFrame = AtEndOfFrame();
    // Destroy only queues the object here; its OnDestroy comes after the frame is presented. Tests
    // that have no "Doomed" child skip this.
    if (Object* doomed = GetObject().Find("Doomed")) GetScene().Destroy(*doomed);
    engine::LayoutPass::MarkForRebuild(Rect());
    // Changing the colour makes the scene dirty. Without a visible change the frame would not be
    // presented, and the present counts in the journal could not tell the phases apart.
    GetComponent<engine::Image>()->SetColor(engine::Color{0, 0, 1, 1});
  }
  void LateUpdate(float) override {
    if (record) journal->Add("late after " + std::to_string(platform->PresentCount()) + " presents");
  }

 private:
  engine::async::Task<void> AtEndOfFrame() {
    co_await engine::async::EndOfFrame(*this);
    journal->Add("end of frame");
  }

  engine::async::Timer _timer;
  engine::async::Task<void> _endOfFrame;
};

// Builds a canvas with one 200 by 200 image that carries the recorder, and makes each frame
// exactly as long as a fixed step, so that a frame holds one FixedUpdate.
class FrameLoop : public testing::Test {
 protected:
  FrameLoop() : app(Options()) {
    canvas = &app.Scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    target = &canvas->AddChild("Target");
    target->Rect().SetSizeDelta({200, 200});
    target->AddComponent<engine::Image>();
    recorder = &target->AddComponent<Recorder>();
    recorder->journal = &journal;
    recorder->platform = &app.Platform();
    // Lets the first layout and present happen before the test body, so that a test starts from a
    // scene at rest.
    app.Frames(2);
  }
  static HeadlessApp::Options Options() {
    HeadlessApp::Options o;
    o.frameStep = engine::App::kFixedStep;  // one fixed step per frame
    return o;
  }

  HeadlessApp app;
  Journal journal;
  Object* canvas = nullptr;
  Object* target = nullptr;
  Recorder* recorder = nullptr;
};

// One press sets off a single frame in which the recorder starts each kind of deferred work. If 3
// presents were done before, the late update must still see 3 and the destruction 4, which puts
// the drawing between them, after the layout.
TEST_F(FrameLoop, PhasesRunInTheEnginesOrder) {
  Object& doomed = target->AddChild("Doomed");
  auto& logger = doomed.AddComponent<DestroyLogger>();
  logger.journal = &journal;
  logger.platform = &app.Platform();
  // The new child has to be taken in, and any present it causes has to happen, before the presents
  // are counted.
  app.Frame();
  const int presents = app.Platform().PresentCount();
  recorder->record = true;
  recorder->act = true;

  app.PressAt(app.CenterOf("Canvas/Target"));

  const std::string p0 = std::to_string(presents), p1 = std::to_string(presents + 1);
  EXPECT_THAT(journal.lines,
              ElementsAre("input", "fixed", "update", "continuation", "late after " + p0 + " presents",
                          "layout", "destroy after " + p1 + " presents", "end of frame"));
}

TEST_F(FrameLoop, AnIdleSceneIsNotPresentedAgain) {
  const int presented = app.Platform().PresentCount();
  EXPECT_GE(presented, 1) << "the first frame shows the scene";
  app.Frames(60);
  EXPECT_EQ(app.Platform().PresentCount(), presented);
  // Two frames from the fixture and sixty from here: frames run even when nothing is presented.
  EXPECT_EQ(app.App().Stats().framesRun, 62u);

  // One visible change: one present, then idle again.
  target->GetComponent<engine::Image>()->SetColor(engine::Color{1, 0, 0, 1});
  app.Frames(30);
  EXPECT_EQ(app.Platform().PresentCount(), presented + 1);

  // The screen losing its content (a resize here) is drawn again even though the scene did not change.
  app.Platform().SetScreenSize({300, 500});
  app.Frames(5);
  EXPECT_EQ(app.Platform().PresentCount(), presented + 2);
  EXPECT_EQ(app.App().Stats().framesPresented, static_cast<std::uint64_t>(presented + 2));
}

// Changes something visible on every frame.
class Blinker : public engine::Component {
 protected:
  void Update(float) override {
    _on = !_on;
    GetComponent<engine::Image>()->SetColor(_on ? engine::Color{1, 1, 1, 1} : engine::Color{0, 0, 0, 1});
  }

 private:
  bool _on = false;
};

TEST_F(FrameLoop, AWindowNobodyCanSeeIsNotDrawnAndIsDrawnOnceItIsBack) {
  target->AddComponent<Blinker>();
  app.Frames(2);
  const int before = app.Platform().PresentCount();
  app.Platform().SetScreenVisible(false);
  app.Frames(30);
  EXPECT_EQ(app.Platform().PresentCount(), before) << "minimised: the game runs, nothing is drawn";
  // The blinking stops while the window is still hidden, so the single present that follows can
  // only come from the change left pending.
  target->GetComponent<Blinker>()->SetEnabled(false);
  app.Platform().SetScreenVisible(true);
  app.Frame();
  EXPECT_EQ(app.Platform().PresentCount(), before + 1) << "what changed meanwhile is drawn at once";
  app.Frames(10);
  EXPECT_EQ(app.Platform().PresentCount(), before + 1);
}

// A hold delays drawing but not the game, and the changes stay marked until it ends. The inner
// block ends the first hold through its destructor, after it was moved; the moved-from object must
// then release nothing.
TEST_F(FrameLoop, AHeldSceneIsNotPresentedUntilItsHoldEndsOrOutlivesItsPurpose) {
  const int before = app.Platform().PresentCount();
  {
    engine::Scene::PresentHold hold = app.Scene().HoldPresent();
    target->GetComponent<engine::Image>()->SetColor(engine::Color{1, 0, 0, 1});
    app.Frames(3);
    EXPECT_EQ(app.Platform().PresentCount(), before) << "held: nothing shown";
    EXPECT_TRUE(app.Scene().IsDirty()) << "what changed waits for the end of the hold";
    engine::Scene::PresentHold moved = std::move(hold);
    app.Frame();
    EXPECT_EQ(app.Platform().PresentCount(), before) << "a moved hold still holds";
  }
  app.Frame();
  EXPECT_EQ(app.Platform().PresentCount(), before + 1) << "released: drawn at the next frame";

  // A hold nobody releases (a start that failed) keeps the screen blank only so long.
  engine::Scene::PresentHold forgotten = app.Scene().HoldPresent();
  target->GetComponent<engine::Image>()->SetColor(engine::Color{0, 1, 0, 1});
  // Exactly this many frames may pass without a present. The next one draws although the hold is
  // still there, and logs a warning.
  app.Frames(engine::App::kMaxHeldFrames);
  EXPECT_EQ(app.Platform().PresentCount(), before + 1);
  app.Frame();
  EXPECT_EQ(app.Platform().PresentCount(), before + 2);
  EXPECT_TRUE(
      app.Log().Contains(engine::LogLevel::Warning, "Presenting while the scene still holds its frames"));
  // Releasing twice must count once, and the change after it is drawn at the next frame, as in a
  // scene that was never held.
  forgotten.Release();
  forgotten.Release();
  target->GetComponent<engine::Image>()->SetColor(engine::Color{0, 0, 1, 1});
  app.Frame();
  EXPECT_EQ(app.Platform().PresentCount(), before + 3);

  // A hold may outlive its scene.
  auto scene = std::make_unique<engine::Scene>();
  // Here the scene goes first, so the release that follows must not touch it.
  engine::Scene::PresentHold orphan = scene->HoldPresent();
  EXPECT_TRUE(scene->PresentHeld());
  scene.reset();
  orphan.Release();
}

// The scene changes on each frame, so only the interval limits the presents. 60 divides evenly by
// each interval, so the count is the same wherever in the cycle the run starts: interval 6 gives
// 10. Intervals 0 and 1 both mean each frame.
TEST_F(FrameLoop, ABusySceneIsPresentedOnEveryNthFrame) {
  target->AddComponent<Blinker>();
  struct Case {
    int interval;
    int presents;
  };
  for (const Case c : {Case{0, 60}, Case{1, 60}, Case{2, 30}, Case{6, 10}}) {
    app.Platform().SetRenderInterval(c.interval);
    const int before = app.Platform().PresentCount();
    app.Frames(60);
    EXPECT_EQ(app.Platform().PresentCount() - before, c.presents) << "interval " << c.interval;
  }
}

// Fifty fixed steps make up a second, 0.02 s each. A frame of 0.25 s covers 12.5 of them, so the
// half must carry over to the next frame: frames take 12 or 13 steps, and four of them take 50. At
// 1/60 s some frames take none.
TEST_F(FrameLoop, FixedStepsFollowGameTimeWhateverTheFrameRate) {
  for (const double step : {1.0 / 60.0, 0.05, 0.1, 0.25}) {
    app.Platform().SetFrameStep(step);
    const int before = recorder->fixedSteps;
    app.Advance(1.0);
    EXPECT_EQ(recorder->fixedSteps - before, 50) << "frame step " << step;
  }
}

// The platform clock jumps by five seconds, but the single frame after it moves game time by
// kMaxFrameTime only, so a stall does not set off a long run of fixed steps.
TEST_F(FrameLoop, AStallCountsAsAQuarterSecond) {
  const double before = app.Time();
  app.Platform().Advance(5.0);
  app.Frame();
  EXPECT_NEAR(app.Time() - before, engine::App::kMaxFrameTime, 1e-9);
}

class Thrower : public engine::Component {
 public:
  int lateUpdates = 0;

 protected:
  void Update(float) override { throw std::runtime_error("boom"); }
  void LateUpdate(float) override { ++lateUpdates; }
};

// The exception from Update must be caught for each component and written to the log. The thrower
// itself stays in the frame: three failed updates are still followed by three late updates.
TEST_F(FrameLoop, AFailingComponentIsLoggedAndTheFrameGoesOn) {
  auto& thrower = canvas->AddChild("Thrower").AddComponent<Thrower>();
  app.Frames(3);
  EXPECT_EQ(thrower.lateUpdates, 3);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "boom"));
}

// Running out of its frame budget makes Run quit, which sends the one notification. The later
// request, the Quit call and the second Run add neither a notification nor a frame.
TEST_F(FrameLoop, QuitIsNotifiedOnceHoweverItIsAskedFor) {
  int quits = 0;
  auto subscription = app.Platform().QuitObservable().Subscribe([&](engine::rx::Unit) { ++quits; });
  const auto before = app.App().Stats().framesRun;
  app.App().Run(5);
  EXPECT_EQ(app.App().Stats().framesRun - before, 5u) << "--frames N runs exactly N frames";
  EXPECT_EQ(quits, 1);
  app.Platform().RequestQuit();
  app.App().Quit();
  app.App().Run(3);
  EXPECT_EQ(quits, 1);
  EXPECT_FALSE(app.App().RunFrame()) << "no frame runs once the app has quit";
  EXPECT_EQ(app.App().Stats().framesRun - before, 5u);
}

class QuitAsker : public engine::Component {
 public:
  int lateUpdates = 0;

 protected:
  void Update(float) override { Context().Platform().RequestQuit(); }
  void LateUpdate(float) override { ++lateUpdates; }
};

// Run has no frame budget here, so only the request made in Update can end the loop. The late
// update of that frame still runs, and the app passes on a single quit.
TEST_F(FrameLoop, AQuitAskedDuringAFrameEndsTheLoopAfterThatFrame) {
  int quits = 0;
  auto subscription = app.Platform().QuitObservable().Subscribe([&](engine::rx::Unit) { ++quits; });
  auto& asker = canvas->AddChild("Asker").AddComponent<QuitAsker>();
  const auto before = app.App().Stats().framesRun;
  app.App().Run();
  EXPECT_EQ(app.App().Stats().framesRun - before, 1u);
  EXPECT_EQ(asker.lateUpdates, 1) << "the frame that asked finishes";
  EXPECT_EQ(quits, 1);
  EXPECT_EQ(app.QuitRequests(), 1);
}

// The second Pause(true) changes nothing and is not notified. Pausing drops the press in progress,
// so the release is no click, and the full click at the end shows that the button is not left
// stuck.
TEST_F(FrameLoop, PauseIsNotifiedOnChangesAndCancelsPressesInProgress) {
  std::vector<bool> pauses;
  auto subscription = app.Platform().PauseObservable().Subscribe([&](bool p) { pauses.push_back(p); });
  auto& button = target->AddComponent<engine::Button>();
  int clicks = 0;
  button.OnClick().Add([&] { ++clicks; });

  app.Press("Canvas/Target");
  app.Pause(true);
  app.Pause(true);
  app.Release("Canvas/Target");
  EXPECT_EQ(clicks, 0) << "a press cut by going to the background is no click";
  app.Pause(false);
  EXPECT_THAT(pauses, ElementsAre(true, false));

  app.Click("Canvas/Target");
  EXPECT_EQ(clicks, 1);
}

// ---------------------------------------------------------------- sleeping while nothing happens

// Asks for the next frame on every frame it runs, as something moving would.
class Mover : public engine::Component {
 protected:
  void Update(float) override { Context().Scheduler().KeepAwake(); }
};

TEST_F(FrameLoop, AQuietSceneLetsTheLoopSleepUntilInputWhenNothingIsDue) {
  app.Frames(3);
  EXPECT_TRUE(app.App().NextFrameMayWait());
  EXPECT_EQ(app.App().NextWaitLimit(), std::nullopt) << "no timer: until input comes";
  // The platform keeps a list of the sleeps it was asked for; three quiet frames must add exactly
  // three.
  const auto asked = app.Platform().IdleRequests().size();
  app.Frames(3);
  EXPECT_EQ(app.Platform().IdleRequests().size(), asked + 3) << "every quiet frame is preceded by a sleep";

  // Input wakes it, and the frames right after it stay awake.
  app.PressAt(app.CenterOf("Canvas/Target"));
  EXPECT_FALSE(app.App().NextFrameMayWait());
  app.ReleaseAt(app.CenterOf("Canvas/Target"));
  EXPECT_FALSE(app.App().NextFrameMayWait());
  // The count of quiet frames starts again after the release, and the loop may wait only once this
  // many have passed without input.
  app.Frames(engine::App::kQuietFramesBeforeIdle);
  EXPECT_TRUE(app.App().NextFrameMayWait());
}

TEST_F(FrameLoop, TheLoopSleepsUntilTheNextTimerAndTheSleepCountsInFullOnTheClock) {
  // Lets a requested sleep move the platform's clock, so a two-second wait can pass within a few
  // frames.
  app.Platform().SetSleepsPass(true);
  auto& scheduler = app.App().Context().Scheduler();
  const double armedAt = scheduler.Time();
  bool fired = false;
  double firedAt = 0;
  engine::async::Timer timer(scheduler, [&] {
    fired = true;
    firedAt = scheduler.Time();
  });
  timer.ArmAfter(2.0);
  const auto framesBefore = app.App().Stats().framesRun;
  // The upper bound makes a timer that never fires fail the check below instead of looping for
  // ever.
  for (int i = 0; i < 100 && !fired; ++i) app.Frame();
  ASSERT_TRUE(fired);
  // A couple of quiet frames, one sleep to the timer, and the frame that fires it: not 120 paced frames,
  // and not eight sleeps cut to a quarter second each.
  EXPECT_LE(app.App().Stats().framesRun - framesBefore, 5u);
  EXPECT_EQ(app.App().Stats().idleWaits, 1u);
  EXPECT_GE(firedAt - armedAt, 2.0);
  EXPECT_LT(firedAt - armedAt, 2.0 + 2 * engine::App::kFixedStep) << "on time";
  ASSERT_FALSE(app.Platform().IdleRequests().empty());
  // Limited to what was left before the timer once the quiet frames had run.
  const double limit = app.Platform().IdleRequests().back().value_or(-1);
  // A sleep without a limit was turned into -1, which passes this check but fails the next one, so
  // the pair also proves that a limit was given.
  EXPECT_LE(limit, 2.0);
  EXPECT_GT(limit, 2.0 - 4 * engine::App::kFixedStep);
}

// Each case starts one cause of activity, checks that the loop stays awake after ten frames, then
// stops it. The cases share one scene, so a cause that did not really stop would also spoil the
// quiet check of the cases after it.
TEST_F(FrameLoop, ChangesAnimationsAndNextFrameWaitsKeepTheLoopAwake) {
  struct Case {
    const char* name;
    std::function<void()> start;
    std::function<void()> stop;
  };
  engine::Component* blinker = nullptr;
  engine::Component* mover = nullptr;
  bool waiting = false;
  // The coroutine reads its captures through this lambda object, so the lambda must outlive it;
  // being declared before waiter, it is destroyed later. Clearing waiting ends the loop the next
  // time the routine resumes.
  auto waitFrames = [&]() -> engine::async::Task<void> {
    while (waiting) co_await engine::async::NextFrame(app.App().Context().Scheduler());
  };
  std::optional<engine::async::Task<void>> waiter;
  const Case cases[] = {
      {"a change every frame", [&] { blinker = &target->AddComponent<Blinker>(); },
       [&] { blinker->SetEnabled(false); }},
      {"something moving", [&] { mover = &target->AddComponent<Mover>(); },
       [&] { mover->SetEnabled(false); }},
      {"a routine waiting frame after frame",
       [&] {
         waiting = true;
         waiter = waitFrames();
       },
       [&] { waiting = false; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.start();
    app.Frames(10);
    EXPECT_FALSE(app.App().NextFrameMayWait());
    c.stop();
    app.Frames(4);
    EXPECT_TRUE(app.App().NextFrameMayWait()) << "quiet again once it stops";
  }
}

// Sixty frames of 0.02 s cover 1.2 s, well inside the still 1.5 s, so no visible change keeps the
// loop awake, only the playing state. One more second goes past the two-second end, where x holds
// at 100 and the loop may sleep.
TEST_F(FrameLoop, APlayingAnimationStaysAwakeThroughAStretchWhereNothingMoves) {
  auto controller = std::make_shared<engine::AnimatorController>();
  engine::AnimatorState& state = controller->AddState("HoldThenSlide");
  state.length = 2;
  engine::AnimationTrack track;
  track.component = "RectTransform";
  track.property = "AnchoredPosition.x";
  // Still for a second and a half, then a slide: the still part changes nothing on screen.
  track.curve = engine::AnimationCurve({{0, 0, 0, 0}, {1.5f, 0, 0, 0}, {2, 100, 0, 0}});
  state.tracks.push_back(std::move(track));
  controller->SetDefaultState("HoldThenSlide");
  target->AddComponent<engine::Animator>().SetController(controller);
  for (int i = 0; i < 60; ++i) {
    app.Frame();
    ASSERT_FALSE(app.App().NextFrameMayWait()) << "frame " << i << " of the still stretch";
  }
  app.Advance(1.0);
  EXPECT_FLOAT_EQ(target->Rect().AnchoredPosition().x, 100.f);
  app.Frames(4);
  EXPECT_TRUE(app.App().NextFrameMayWait()) << "the state has ended";
}

// In a visible window a change keeps the loop awake until it is drawn. Here it cannot be drawn, so
// waiting for it would keep the loop running for nothing.
TEST_F(FrameLoop, AWindowNobodyCanSeeLetsTheLoopSleepWithAChangePending) {
  app.Platform().SetScreenVisible(false);
  target->GetComponent<engine::Image>()->SetColor(engine::Color{1, 0, 0, 1});
  app.Frames(3);
  EXPECT_TRUE(app.App().NextFrameMayWait()) << "the change waits for the window to come back";
  app.Platform().SetScreenVisible(true);
}

// The scene is quiet and sleeping is possible, so only the frame budget given to Run can be what
// holds the sleeps back.
TEST_F(FrameLoop, AFrameBudgetNeverSleeps) {
  app.Platform().SetSleepsPass(true);
  const auto asked = app.Platform().IdleRequests().size();
  app.App().Run(20);
  EXPECT_EQ(app.Platform().IdleRequests().size(), asked) << "--frames N counts frames, not sleeps";
}

TEST(SchedulerWork, TheNextWorkIsTheEarliestTimerDelayOrWakeRequestAndAFrameWaitIsNow) {
  engine::async::Scheduler scheduler;
  EXPECT_EQ(scheduler.TimeToNextWork(), std::nullopt);
  engine::async::Timer late(scheduler, [] {});
  engine::async::Timer soon(scheduler, [] {});
  late.ArmAfter(5);
  soon.ArmAfter(1.5);
  EXPECT_EQ(scheduler.TimeToNextWork(), std::optional<double>(1.5));
  scheduler.RequestWakeAt(0.75);
  EXPECT_EQ(scheduler.TimeToNextWork(), std::optional<double>(0.75));
  scheduler.BeginFrame(0.5f);
  EXPECT_EQ(scheduler.TimeToNextWork(), std::optional<double>(0.25)) << "a request holds until its time";
  scheduler.BeginFrame(0.5f);
  EXPECT_EQ(scheduler.TimeToNextWork(), std::optional<double>(0.5)) << "and goes once it has come";
  scheduler.KeepAwake();
  EXPECT_EQ(scheduler.TimeToNextWork(), std::optional<double>(0.0));
  scheduler.BeginFrame(0.1f);
  // Compared with a tolerance because 0.1 has no exact binary form, unlike the halves and quarters
  // used before it.
  EXPECT_NEAR(scheduler.TimeToNextWork().value_or(-1), 0.4, 1e-6) << "keeping awake lasts one frame";
  soon.Cancel();
  late.Cancel();
  EXPECT_EQ(scheduler.TimeToNextWork(), std::nullopt);
}

}  // namespace
