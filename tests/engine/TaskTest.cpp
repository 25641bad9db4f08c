/*
 * Checks coroutine tasks against a scene's scheduler: when they start, which phase of a frame
 * resumes them, and what becomes of them when a wait fails or is dropped. The fixture's Frame
 * plays one app frame by hand, and tests step it to move game time. A routine runs inside the call
 * that creates it up to its first pending wait. LiveFrameCount shows whether suspended routines
 * were released, even while a Task for them is still held.
 */
#include "engine/AppContext.h"
#include "engine/async/Task.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::async::Scheduler;
using engine::async::Task;
using engine::async::TaskCompletionSource;

class Tasks : public testing::Test {
 protected:
  // The order matters: BeginFrame opens the frame before Update, so a next-frame wait taken in
  // Update is not resumed by the RunContinuations that follows. End-of-frame waits resume last,
  // after destroyed objects are freed.
  void Frame(engine::Scene& scene, float dt = 0.02f) {
    scene.Context().Scheduler().BeginFrame(dt);
    scene.Update(dt);
    scene.Context().Scheduler().RunContinuations();
    scene.LateUpdate(dt);
    scene.FlushDestroyed();
    scene.Context().Scheduler().RunEndOfFrame();
  }
  engine::Scene scene;
};

// Reference parameters are not copied into the coroutine, so source and log must outlive the
// suspended routine.
Task<int> AddLater(TaskCompletionSource<int>& source, std::vector<std::string>& log) {
  log.push_back("started");
  const int v = co_await source.GetTask();
  log.push_back("resumed with " + std::to_string(v));
  co_return v + 1;
}

TEST_F(Tasks, StartEagerlyAndResumeInsideTheCompletingCall) {
  TaskCompletionSource<int> source;
  std::vector<std::string> log;
  auto task = AddLater(source, log);
  EXPECT_THAT(log, testing::ElementsAre("started"));
  EXPECT_FALSE(task.IsCompleted());
  // Resumes the waiting routine before returning, so no Frame is needed: v is 41 and the task's
  // result 42.
  source.SetResult(41);
  EXPECT_THAT(log, testing::ElementsAre("started", "resumed with 41"));
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 42);
  // A source completes once; a further attempt reports false and leaves the result alone.
  EXPECT_FALSE(source.TrySetResult(1));
}

Task<void> DelayThenMark(engine::Component& owner, double seconds, bool& done) {
  co_await engine::async::Delay(owner, seconds);
  done = true;
}

TEST_F(Tasks, DelayCompletesAfterGameTimeOnAnActiveComponent) {
  auto& owner = scene.CreateObject("owner").Rect();
  bool done = false;
  auto task = DelayThenMark(owner, 0.1, done);
  // Four frames make 0.08 s, short of the 0.1 s delay; two more make 0.12 s. The fifth lands at
  // about 0.1, where rounding could decide, so nothing is checked there.
  for (int i = 0; i < 4; ++i) Frame(scene, 0.02f);
  EXPECT_FALSE(done);
  for (int i = 0; i < 2; ++i) Frame(scene, 0.02f);
  EXPECT_TRUE(done);
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(Tasks, DelayNeverCompletesIfTheComponentIsDeactivatedOrDestroyedFirst) {
  engine::Object& a = scene.CreateObject("a");
  engine::Object& b = scene.CreateObject("b");
  bool doneA = false, doneB = false;
  auto ta = DelayThenMark(a.Rect(), 0.1, doneA);
  auto tb = DelayThenMark(b.Rect(), 0.1, doneB);
  Frame(scene);
  a.SetActive(false);
  a.SetActive(true);  // back on, but the wait was already cancelled by the deactivation
  scene.Destroy(b);
  // Twenty frames are 0.4 s, four times the delay, so a wait that was still pending would have
  // ended by now.
  for (int i = 0; i < 20; ++i) Frame(scene);
  EXPECT_FALSE(doneA);
  EXPECT_FALSE(doneB);
  // The Task can still be asked after its routine was reclaimed; it simply never reads as
  // completed.
  EXPECT_FALSE(ta.IsCompleted());
  // The stopped routines are reclaimed when their wait is dropped, not at shutdown.
  EXPECT_EQ(engine::async::LiveFrameCount(), 0u);
}

Task<void> Throws(Scheduler& scheduler) {
  co_await engine::async::NextFrame(scheduler);
  throw std::runtime_error("boom");
}

TEST_F(Tasks, AFailureNobodyAwaitsIsLoggedAsAnError) {
  testing_support::LogCapture log;
  // The returned Task is discarded at once. That does not stop the routine, which still resumes in
  // the next frame and throws with nobody to receive the failure.
  Throws(scene.Context().Scheduler());
  Frame(scene);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
}

Task<std::string> Catches(Scheduler& scheduler) {
  try {
    co_await Throws(scheduler);
  } catch (const std::exception& e) {
    co_return std::string("caught ") + e.what();
  }
  co_return "nothing";
}

TEST_F(Tasks, AnAwaitedFailureReachesTheAwaiterAndIsNotLogged) {
  testing_support::LogCapture log;
  auto t = Catches(scene.Context().Scheduler());
  // One frame is enough: Throws resumes and fails, and its awaiter catches the exception and
  // completes in the same frame.
  Frame(scene);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.Result(), "caught boom");
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(Tasks, WhenAllWaitsForEveryTask) {
  TaskCompletionSource<int> a, b;
  auto all = engine::async::WhenAll<int>({a.GetTask(), b.GetTask()});
  // Completed in reverse on purpose: the results follow the order of the arguments, not of
  // completion.
  b.SetResult(2);
  EXPECT_FALSE(all.IsCompleted());
  a.SetResult(1);
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_THAT(all.Result(), testing::ElementsAre(1, 2));
}

Task<void> FrameOrder(Scheduler& scheduler, std::vector<std::string>& log) {
  log.push_back("start");
  co_await engine::async::NextFrame(scheduler);
  log.push_back("next frame");
  // Taken while the frame's continuations run, so it resumes in that same frame's last phase. A
  // single Frame call therefore logs both entries.
  co_await engine::async::EndOfFrame(scheduler);
  log.push_back("end of frame");
}

TEST_F(Tasks, NextFrameAndEndOfFrameResumeAtTheirPhase) {
  std::vector<std::string> log;
  auto t = FrameOrder(scene.Context().Scheduler(), log);
  EXPECT_THAT(log, testing::ElementsAre("start"));
  Frame(scene);
  EXPECT_THAT(log, testing::ElementsAre("start", "next frame", "end of frame"));
  EXPECT_TRUE(t.IsCompleted());
}

// A routine started from a component's Update, as most sequences are.
struct StartsInUpdate : engine::Component {
  std::vector<std::string>* log = nullptr;
  std::vector<Task<void>> started;
  void Update(float) override {
    // Update runs every frame, so the empty check keeps this to one routine. The log pointer must
    // be set before the first Update, since it is dereferenced here.
    if (started.empty()) started.push_back(FrameOrder(Context().Scheduler(), *log));
  }
};

TEST_F(Tasks, ANextFrameWaitTakenInUpdateResumesInTheFollowingFrame) {
  std::vector<std::string> log;
  auto& starter = scene.CreateObject("starter").AddComponent<StartsInUpdate>();
  starter.log = &log;
  Frame(scene);
  EXPECT_THAT(log, testing::ElementsAre("start")) << "the frame that took the wait is not the next one";
  Frame(scene);
  EXPECT_THAT(log, testing::ElementsAre("start", "next frame", "end of frame"));
}

Task<void> DelayThenDeactivate(engine::Component& owner, engine::Object& victim,
                               std::vector<std::string>& log) {
  co_await engine::async::Delay(owner, 0.1);
  log.push_back("first resumed");
  victim.SetActive(false);
}

Task<void> DelayThenLog(engine::Component& owner, std::vector<std::string>& log) {
  co_await engine::async::Delay(owner, 0.1);
  log.push_back("second resumed");
}

TEST_F(Tasks, ADelayDueInTheSamePassIsDroppedIfAnEarlierOneDeactivatesItsComponent) {
  engine::Object& a = scene.CreateObject("a");
  engine::Object& b = scene.CreateObject("b");
  std::vector<std::string> log;
  // Both delays fall due in the same pass, and this one was taken first. Its resumption
  // deactivates B before the second is reached.
  auto first = DelayThenDeactivate(a.Rect(), b, log);
  auto second = DelayThenLog(b.Rect(), log);
  for (int i = 0; i < 10; ++i) Frame(scene);
  EXPECT_THAT(log, testing::ElementsAre("first resumed"));
  EXPECT_FALSE(second.IsCompleted());
}

// What a routine holds across a wait that will never end (a subscription that calls back into its
// component, a task it awaits) is let go once the wait is dropped.
struct Listener : engine::Component {
  engine::rx::Subject<int>* source = nullptr;
  std::vector<int>* got = nullptr;
  Task<void> Listen() {
    // The subscription lives in the coroutine's frame, so destroying the frame ends it. The
    // callback captures this and must not outlast the component.
    auto sub = source->Subscribe([this](int v) { got->push_back(v); });
    co_await engine::async::Delay(*this, 1.0);
  }
};

// The child is taken by value, so its Task is kept in this routine's own frame while it waits.
Task<void> AwaitChild(Task<void> child, bool& resumed) {
  co_await child;
  resumed = true;
}

Task<void> AwaitSource(TaskCompletionSource<int>& source, std::vector<int>& got) {
  got.push_back(co_await source.GetTask());
}

TEST_F(Tasks, ADroppedDelayReleasesItsRoutineAndEveryRoutineOnlyItCouldResume) {
  engine::rx::Subject<int> source;
  std::vector<int> got;
  bool parentResumed = false;
  engine::Object& holder = scene.CreateObject("holder");
  auto& listener = holder.AddComponent<Listener>();
  listener.source = &source;
  listener.got = &got;
  auto parent = AwaitChild(listener.Listen(), parentResumed);
  source.OnNext(1);
  // Two frames are suspended: Listen on its delay, and AwaitChild on Listen.
  EXPECT_EQ(engine::async::LiveFrameCount(), 2u);
  scene.Destroy(holder);
  // The first Frame frees the holder in its flush. Two frames cover only 0.04 s of the 1 s delay,
  // so the routines end because the wait is dropped, not because it elapsed.
  Frame(scene);
  Frame(scene);
  source.OnNext(2);  // the listener is freed: its subscription must be gone with its routine
  EXPECT_THAT(got, testing::ElementsAre(1));
  EXPECT_FALSE(source.HasObservers());
  EXPECT_FALSE(parentResumed);
  EXPECT_EQ(engine::async::LiveFrameCount(), 0u);
}

TEST_F(Tasks, ARoutineWaitingOnACompletionSourceNobodyCanCompleteIsReleased) {
  std::vector<int> got;
  {
    // Held by pointer so that each producer can be destroyed at a chosen moment.
    auto kept = std::make_unique<TaskCompletionSource<int>>();
    auto waiting = AwaitSource(*kept, got);
    EXPECT_EQ(engine::async::LiveFrameCount(), 1u);
    auto copy = std::make_unique<TaskCompletionSource<int>>(*kept);
    kept.reset();
    EXPECT_EQ(engine::async::LiveFrameCount(), 1u) << "a copy can still complete it";
    copy->SetResult(7);
    EXPECT_THAT(got, testing::ElementsAre(7));
  }
  {
    TaskCompletionSource<int> replaced;
    auto waiting = AwaitSource(replaced, got);
    // The waiting Task is still held here, but holding it does not count as being able to complete
    // it, so the routine is released.
    replaced = TaskCompletionSource<int>();  // the only producer of the awaited task is gone
    EXPECT_EQ(engine::async::LiveFrameCount(), 0u);
    // Completes the new source, which nobody awaits, so 8 never reaches got.
    replaced.SetResult(8);
    EXPECT_FALSE(waiting.IsCompleted());
  }
  EXPECT_THAT(got, testing::ElementsAre(7));
}

}  // namespace
