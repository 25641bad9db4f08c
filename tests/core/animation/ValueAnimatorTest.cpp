/*
 * Checks the animators that move a plain value through a getter and a setter, with no scene or
 * scheduler. A test starts an animation, which returns a task, and then plays the frames itself by
 * calling Advance with a time step. Advance writes through the setter and tells whether the
 * animation is still running. The task's result separates an animation that ran out, which gives
 * true, from one that was replaced or stopped, which gives false.
 */
#include "core/animation/FloatValueAnimator.h"
#include "core/animation/Vector2ValueAnimator.h"
#include "core/animation/Vector3ValueAnimator.h"
#include "engine/async/Scheduler.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace brelvin {
namespace {

// Holds the animated value and the log of writes. The animators' callbacks capture the fixture, so
// an animator must not outlive it; the tests keep theirs as locals.
class ValueAnimatorTest : public ::testing::Test {
 protected:
  // A float animator over `value` that records every write.
  FloatValueAnimator MakeAnimator(float duration) {
    // The getter supplies the starting point when an animation begins, so a test may set value
    // directly before a start.
    return FloatValueAnimator([this] { return value; },
                              [this](const float& v) {
                                value = v;
                                writes.push_back(v);
                              },
                              duration);
  }

  float value = 0;
  std::vector<float> writes;
};

// The steps are quarters of a one-second run, so every expected value is exact in a float and can
// be compared for equality.
TEST_F(ValueAnimatorTest, LinearRunWritesEachStepAndLandsOnTheTarget) {
  auto animator = MakeAnimator(1);
  auto task = animator.StartAnimation(10, engine::AnimationCurve::Linear());
  EXPECT_TRUE(writes.empty()) << "nothing is written before the first frame";
  std::vector<bool> running;
  for (int i = 0; i < 4; ++i) running.push_back(animator.Advance(0.25f));
  EXPECT_EQ(running, (std::vector<bool>{true, true, true, true})) << "t = 1 still counts as running";
  EXPECT_EQ(writes, (std::vector<float>{2.5f, 5, 7.5f, 10}));
  EXPECT_FALSE(task.IsCompleted());
  // The run ends on the advance after t = 1. That advance writes the target once more, which makes
  // the fifth write, and only then completes the task.
  EXPECT_FALSE(animator.Advance(0.25f));
  EXPECT_EQ(writes.back(), 10);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.Result());
  EXPECT_FALSE(animator.Advance(0.25f)) << "a finished animator writes nothing more";
  EXPECT_EQ(writes.size(), 5u);
}

TEST_F(ValueAnimatorTest, ZeroDurationFinishesAtTheFirstFrame) {
  auto animator = MakeAnimator(0);
  auto task = animator.StartAnimation(3, engine::AnimationCurve::Linear());
  // With no duration the length of the step does not matter: the first advance writes the target,
  // returns false and completes the task.
  EXPECT_FALSE(animator.Advance(1.0f / 60));
  EXPECT_EQ(value, 3);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.Result());
}

TEST_F(ValueAnimatorTest, ANewStartReplacesTheRunningAnimationFromWhereItIs) {
  auto animator = MakeAnimator(1);
  auto first = animator.StartAnimation(10, engine::AnimationCurve::Linear());
  animator.Advance(0.5f);
  ASSERT_EQ(value, 5);
  // The new start ends the first task inside this call, with result false, so its awaiter learns
  // that 10 was not reached.
  auto second = animator.StartAnimation(0, engine::AnimationCurve::Linear(), 2.0f);
  ASSERT_TRUE(first.IsCompleted());
  EXPECT_FALSE(first.Result());
  EXPECT_EQ(animator.Duration, 2.0f) << "a given duration replaces the animator's";
  // One of the two seconds has passed: 5 + (0 - 5) * 0.5 = 2.5.
  animator.Advance(1.0f);
  EXPECT_FLOAT_EQ(value, 2.5f) << "halfway from 5, where the first animation had got to, down to 0";
  EXPECT_FALSE(second.IsCompleted());
}

TEST_F(ValueAnimatorTest, SetValueJumpsAndStops) {
  auto animator = MakeAnimator(1);
  std::vector<bool> runningStates;
  auto sub = animator.IsRunning().Subscribe([&](const bool& r) { runningStates.push_back(r); });
  EXPECT_EQ(runningStates, (std::vector<bool>{false})) << "a new subscriber hears the current state at once";
  auto task = animator.StartAnimation(10, engine::AnimationCurve::Linear());
  // Writes the value, ends the running animation and publishes the stopped state, all within the
  // call. The later Advance must then leave the 4 untouched.
  animator.SetValue(4);
  EXPECT_EQ(value, 4);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.Result());
  EXPECT_EQ(runningStates, (std::vector<bool>{false, true, false}));
  EXPECT_FALSE(animator.Advance(0.5f));
  EXPECT_EQ(value, 4);

  std::vector<bool> late;
  // A late subscriber receives the current state only, not the earlier true.
  auto lateSub = animator.IsRunning().Subscribe([&](const bool& r) { late.push_back(r); });
  EXPECT_EQ(late, (std::vector<bool>{false}));
}

TEST_F(ValueAnimatorTest, AnAnimationWithoutCurveEndsWithAWarningAndLeavesTheValue) {
  testing_support::LogCapture log;
  auto animator = MakeAnimator(1);
  value = 1;
  auto task = animator.StartAnimation(10, std::nullopt);
  // The missing curve shows up on the first advance, not at the start. The failure is logged
  // rather than thrown, and the task still ends with true, so a caller cannot tell it from a
  // normal end by the result.
  EXPECT_FALSE(animator.Advance(0.25f));
  EXPECT_EQ(value, 1) << "the target is not written after a failed frame";
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.Result());
  EXPECT_TRUE(animator.Finished());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "An error occured during an animation with FloatValueAnimator: "));
}

TEST_F(ValueAnimatorTest, AFailingSetterIsReportedUnderTheFloatAnimatorsName) {
  testing_support::LogCapture log;
  Vector2ValueAnimator animator;
  animator.Getter = [] { return engine::Vec2{0, 0}; };
  // The exception from the setter must not leave Advance. It ends the animation, and its text is
  // appended to the logged warning.
  animator.Setter = [](const engine::Vec2&) { throw std::runtime_error("view gone"); };
  animator.Duration = 1;
  auto task = animator.StartAnimation({1, 1}, engine::AnimationCurve::Linear());
  EXPECT_FALSE(animator.Advance(0.5f));
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning,
                           "An error occured during an animation with FloatValueAnimator: view gone"));
}

TEST_F(ValueAnimatorTest, VectorFormsInterpolateEachComponent) {
  engine::Vec2 v2{10, 20};
  Vector2ValueAnimator a2;
  a2.Getter = [&] { return v2; };
  a2.Setter = [&](const engine::Vec2& v) { v2 = v; };
  a2.Duration = 1;
  a2.StartAnimation({110, -20}, engine::AnimationCurve::Linear());
  // Halfway, x is 10 + 100 * 0.5 = 60 and y is 20 - 40 * 0.5 = 0.
  a2.Advance(0.5f);
  EXPECT_EQ(v2, (engine::Vec2{60, 0}));

  engine::Vec3 v3{0, 0, 4};
  Vector3ValueAnimator a3;
  a3.Getter = [&] { return v3; };
  a3.Setter = [&](const engine::Vec3& v) { v3 = v; };
  a3.Duration = 2;
  a3.StartAnimation({8, -4, 0}, engine::AnimationCurve::Linear());
  // A quarter of the 2 s: 8 * 0.25 = 2, -4 * 0.25 = -1 and 4 - 4 * 0.25 = 3.
  a3.Advance(0.5f);
  EXPECT_EQ(v3, (engine::Vec3{2, -1, 3}));
}

// Only bounds are checked, so the test holds for any ease-in shape and not just for one formula.
TEST_F(ValueAnimatorTest, TheCurveShapesTheMotion) {
  auto animator = MakeAnimator(1);
  animator.StartAnimation(10, engine::AnimationCurve::EaseIn());
  animator.Advance(0.5f);
  EXPECT_LT(value, 5) << "an ease-in covers less than half the way in half the time";
  EXPECT_GT(value, 0);
}

}  // namespace
}  // namespace brelvin
