#include "engine/App.h"
#include "engine/AppContext.h"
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
  bool act = false;
  bool record = false;
  int fixedSteps = 0;

  void OnPointerDown(engine::PointerEventData&) override {
    if (record) journal->Add("input");
  }
  void SetLayoutHorizontal() override {
    if (record) journal->Add("layout");
  }
  void SetLayoutVertical() override {}

 protected:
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
    _timer.Bind(Context().Scheduler());
    _timer.SetCallback([this] { journal->Add("continuation"); });
    _timer.ArmAfter(0);
    _endOfFrame = AtEndOfFrame();
    if (Object* doomed = GetObject().Find("Doomed")) GetScene().Destroy(*doomed);
    engine::LayoutPass::MarkForRebuild(Rect());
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

TEST_F(FrameLoop, PhasesRunInTheEnginesOrder) {
  Object& doomed = target->AddChild("Doomed");
  auto& logger = doomed.AddComponent<DestroyLogger>();
  logger.journal = &journal;
  logger.platform = &app.Platform();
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
  target->GetComponent<Blinker>()->SetEnabled(false);
  app.Platform().SetScreenVisible(true);
  app.Frame();
  EXPECT_EQ(app.Platform().PresentCount(), before + 1) << "what changed meanwhile is drawn at once";
  app.Frames(10);
  EXPECT_EQ(app.Platform().PresentCount(), before + 1);
}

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

TEST_F(FrameLoop, FixedStepsFollowGameTimeWhateverTheFrameRate) {
  for (const double step : {1.0 / 60.0, 0.05, 0.1, 0.25}) {
    app.Platform().SetFrameStep(step);
    const int before = recorder->fixedSteps;
    app.Advance(1.0);
    EXPECT_EQ(recorder->fixedSteps - before, 50) << "frame step " << step;
  }
}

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

TEST_F(FrameLoop, AFailingComponentIsLoggedAndTheFrameGoesOn) {
  auto& thrower = canvas->AddChild("Thrower").AddComponent<Thrower>();
  app.Frames(3);
  EXPECT_EQ(thrower.lateUpdates, 3);
  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "boom"));
}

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

}  // namespace
