#include "engine/async/Task.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

using engine::async::Scheduler;
using engine::async::Task;
using engine::async::TaskCompletionSource;

class Tasks : public testing::Test {
 protected:
  void SetUp() override { Scheduler::Main().Reset(); }
  void TearDown() override { Scheduler::Main().Reset(); }
  void Frame(engine::Scene& scene, float dt = 0.02f) {
    Scheduler::Main().BeginFrame(dt);
    scene.Update(dt);
    Scheduler::Main().RunContinuations();
    scene.LateUpdate(dt);
    scene.FlushDestroyed();
    Scheduler::Main().RunEndOfFrame();
  }
  engine::Scene scene;
};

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
  source.SetResult(41);
  EXPECT_THAT(log, testing::ElementsAre("started", "resumed with 41"));
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_EQ(task.Result(), 42);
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
  for (int i = 0; i < 20; ++i) Frame(scene);
  EXPECT_FALSE(doneA);
  EXPECT_FALSE(doneB);
  EXPECT_FALSE(ta.IsCompleted());
  EXPECT_GE(engine::async::LiveFrameCount(), 2u);
  engine::async::DestroyAbandonedFrames();
  EXPECT_EQ(engine::async::LiveFrameCount(), 0u);
}

Task<void> Throws() {
  co_await engine::async::NextFrame();
  throw std::runtime_error("boom");
}

TEST_F(Tasks, AFailureNobodyAwaitsIsLoggedAsAnError) {
  testing_support::LogCapture log;
  Throws();
  Frame(scene);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
}

Task<std::string> Catches() {
  try {
    co_await Throws();
  } catch (const std::exception& e) {
    co_return std::string("caught ") + e.what();
  }
  co_return "nothing";
}

TEST_F(Tasks, AnAwaitedFailureReachesTheAwaiterAndIsNotLogged) {
  testing_support::LogCapture log;
  auto t = Catches();
  Frame(scene);
  ASSERT_TRUE(t.IsCompleted());
  EXPECT_EQ(t.Result(), "caught boom");
  EXPECT_TRUE(log.Texts(engine::LogLevel::Error).empty());
}

TEST_F(Tasks, WhenAllWaitsForEveryTask) {
  TaskCompletionSource<int> a, b;
  auto all = engine::async::WhenAll<int>({a.GetTask(), b.GetTask()});
  b.SetResult(2);
  EXPECT_FALSE(all.IsCompleted());
  a.SetResult(1);
  ASSERT_TRUE(all.IsCompleted());
  EXPECT_THAT(all.Result(), testing::ElementsAre(1, 2));
}

Task<void> FrameOrder(std::vector<std::string>& log) {
  log.push_back("start");
  co_await engine::async::NextFrame();
  log.push_back("next frame");
  co_await engine::async::EndOfFrame();
  log.push_back("end of frame");
}

TEST_F(Tasks, NextFrameAndEndOfFrameResumeAtTheirPhase) {
  std::vector<std::string> log;
  auto t = FrameOrder(log);
  EXPECT_THAT(log, testing::ElementsAre("start"));
  Frame(scene);
  EXPECT_THAT(log, testing::ElementsAre("start", "next frame", "end of frame"));
  EXPECT_TRUE(t.IsCompleted());
}

}  // namespace
