/*
 * Checks that animation curves, animator states and named properties agree on what ends up on a
 * component. The animator tests share a fixture that builds one controller over a small object
 * tree, drives it by stepping the scene in small fixed amounts, and reads the results back from
 * the animated components and from a log of state exits. Parameters and Play change the state,
 * tracks write properties found by name, and one recorder attached to each state logs the exits in
 * order. The curve and registry tests stand alone and cover the parts the animator relies on.
 */
#include "engine/AppContext.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/anim/Animator.h"
#include "engine/anim/PropertyRegistry.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using engine::AnimationCurve;
using engine::Animator;
using engine::AnimatorController;
using engine::StateExitReason;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr float kEps = 1e-4f;

// The middle columns are worked out by hand from each easing formula. Smooth step at 0.25 is 3 *
// 0.0625 - 2 * 0.015625 = 0.15625, and the quadratic ease out is 1 - 0.75 * 0.75 = 0.4375. The
// constant preset stays at 0 up to its last key and reads 1 from there on, so it passes the same
// end checks as the others.
TEST(AnimationCurveTest, PresetsEaseBetweenTheirEndsAndClampOutside) {
  struct Case {
    const char* name;
    AnimationCurve curve;
    float at25, at50, at75;
  };
  const Case cases[] = {
      {"linear", AnimationCurve::Linear(), 0.25f, 0.5f, 0.75f},
      {"ease in-out (smooth step)", AnimationCurve::EaseInOut(), 0.15625f, 0.5f, 0.84375f},
      {"ease in (quadratic)", AnimationCurve::EaseIn(), 0.0625f, 0.25f, 0.5625f},
      {"ease out (quadratic)", AnimationCurve::EaseOut(), 0.4375f, 0.75f, 0.9375f},
      {"constant (holds, then steps)", AnimationCurve::Constant(), 0, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.curve.Evaluate(-1), 0, kEps);
    EXPECT_NEAR(c.curve.Evaluate(0), 0, kEps);
    EXPECT_NEAR(c.curve.Evaluate(0.25f), c.at25, kEps);
    EXPECT_NEAR(c.curve.Evaluate(0.5f), c.at50, kEps);
    EXPECT_NEAR(c.curve.Evaluate(0.75f), c.at75, kEps);
    EXPECT_NEAR(c.curve.Evaluate(1), 1, kEps);
    EXPECT_NEAR(c.curve.Evaluate(2), 1, kEps);
  }
}

// The keys go in as 2, 0, 1, so the key at index 1 has time 1 only if AddKey sorts on insertion.
// The ranged line goes from 100 at time 1 to 200 at time 3, which puts time 2 halfway, at 150.
TEST(AnimationCurveTest, KeysAreKeptInTimeOrderAndScaleWithTheirRange) {
  AnimationCurve curve;
  EXPECT_EQ(curve.Evaluate(0.5f), 0) << "an empty curve is zero";
  curve.AddKey(2, 10);
  curve.AddKey(0, 0);
  curve.AddKey(1, 10);
  ASSERT_EQ(curve.Keys().size(), 3u);
  EXPECT_EQ(curve.Keys()[1].time, 1);
  EXPECT_NEAR(curve.Evaluate(1.5f), 10, kEps) << "flat tangents between equal values stay flat";
  const AnimationCurve ranged = AnimationCurve::Linear(1, 100, 3, 200);
  EXPECT_NEAR(ranged.Evaluate(2), 150, kEps);
  EXPECT_NEAR(AnimationCurve::Linear(1, 5, 1, 7).Evaluate(1), 7, kEps)
      << "a zero-length range is its end value";
}

// Records the exits it is told about as "State/Reason".
class ExitRecorder : public engine::IStateExitBehaviour {
 public:
  explicit ExitRecorder(std::vector<std::string>& log) : _log(log) {}
  void OnStateExit(Animator&, const engine::AnimatorState& state, StateExitReason reason) override {
    // Indexed by the numeric value of StateExitReason, so the names must stay in the order of that
    // enum.
    const char* names[] = {"Finished", "Transition", "Interrupted"};
    _log.push_back(state.name + "/" + names[static_cast<int>(reason)]);
    if (then) {
      // The callback is taken out and cleared before it runs, because it may call Play, which
      // comes back into this method on the same recorder. Left in place, it would run again from
      // inside itself.
      auto once = std::move(then);
      then = nullptr;
      once();
    }
  }
  // Runs once, at the next exit.
  std::function<void()> then;

 private:
  std::vector<std::string>& _log;
};

class AnimatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    object = &scene.CreateObject("Popup");
    group = &object->AddComponent<engine::CanvasGroup>();
    badge = &object->AddChild("Badge").Rect();
    recorder = std::make_shared<ExitRecorder>(exits);

    // The references returned by AddState are used again at the end of the setup, after more
    // states were added, so adding a state must not move the ones already there.
    auto controller = std::make_shared<AnimatorController>();
    controller->AddParameter("State", 0);
    auto& idle = controller->AddState("Idle");
    idle.loop = true;
    idle.length = 1;
    // With no exit time, this transition is taken as soon as State equals 1, without waiting for
    // Idle to reach the end of its one-second loop.
    idle.transitions.push_back({"Hide", {{"State", engine::ConditionMode::Equals, 1}}, std::nullopt});
    auto& appear = controller->AddState("Appear");
    // An empty path means the object that carries the animator; "Badge" in the next track names
    // its child. Both tracks end at 0.5 s, which gives the state its length.
    appear.tracks.push_back({"", "CanvasGroup", "Alpha", AnimationCurve::Linear(0, 0, 0.5f, 1)});
    appear.tracks.push_back(
        {"Badge", "RectTransform", "AnchoredPosition.y", AnimationCurve::Linear(0, -100, 0.5f, 0)});
    auto& hide = controller->AddState("Hide");
    hide.tracks.push_back({"", "CanvasGroup", "Alpha", AnimationCurve::Linear(0, 1, 0.25f, 0)});
    // No condition, only an exit time, which is a fraction of the state's length: 1.0 means the
    // end of Hide at 0.25 s, not one second.
    hide.transitions.push_back({"Idle", {}, 1.0f});
    auto& pulse = controller->AddState("Pulse");
    pulse.loop = true;
    pulse.tracks.push_back({"", "RectTransform", "Rotation", AnimationCurve::Linear(0, 0, 1, 360)});
    controller->AddAnyStateTransition(
        {"Pulse", {{"State", engine::ConditionMode::Greater, 5}}, std::nullopt});
    // All four states share one recorder, so exits from different states land in a single list in
    // the order they happened.
    for (auto* s : {&idle, &appear, &hide, &pulse}) s->exitBehaviours.push_back(recorder);
    controller->SetDefaultState("Idle");

    animator = &object->AddComponent<Animator>();
    animator->SetController(controller);
  }

  // Steps the scene in equal updates, 0.25 s being five of 0.05. The small slack keeps float
  // rounding in the running sum from adding one update too many.
  void Advance(float seconds, float step = 0.05f) {
    for (float t = 0; t < seconds - 1e-6f; t += step) scene.Update(step);
  }

  engine::Scene scene;
  engine::Object* object = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::RectTransform* badge = nullptr;
  Animator* animator = nullptr;
  std::vector<std::string> exits;
  std::shared_ptr<ExitRecorder> recorder;
};

// No update runs between Play and the first checks, so Play itself has to write the pose at time
// zero. After 0.25 s of the 0.5 s tracks both values are halfway: 0.5 and -50.
TEST_F(AnimatorTest, PlayShowsTheFirstPoseAtOnceAndTracksFollowGameTime) {
  EXPECT_TRUE(animator->IsInState("Idle"));
  animator->Play("Appear");
  EXPECT_NEAR(group->Alpha(), 0, kEps);
  EXPECT_NEAR(badge->AnchoredPosition().y, -100, kEps);
  EXPECT_THAT(exits, ElementsAre("Idle/Interrupted"));
  Advance(0.25f);
  EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f);
  EXPECT_NEAR(badge->AnchoredPosition().y, -50, 1e-3f);
}

// Appear lasts 0.5 s: at 0.45 nothing is reported yet, at 0.55 the end is. Replacing the state
// afterwards must not add an Interrupted entry for a state that has already finished.
TEST_F(AnimatorTest, ANonLoopingStateReportsItsEndOnceAndHoldsItsLastFrame) {
  animator->Play("Appear");
  exits.clear();
  Advance(0.45f);
  EXPECT_THAT(exits, IsEmpty());
  Advance(0.1f);
  EXPECT_THAT(exits, ElementsAre("Appear/Finished"));
  EXPECT_TRUE(animator->HasFinished());
  EXPECT_NEAR(group->Alpha(), 1, kEps);
  Advance(1);
  animator->Play("Hide");
  EXPECT_THAT(exits, ElementsAre("Appear/Finished")) << "a state that already reported its end stays quiet";
}

TEST_F(AnimatorTest, IntegerParametersDriveTransitionsAndExitTimesEndStates) {
  animator->SetInteger("State", 1);
  EXPECT_TRUE(animator->IsInState("Hide"));
  EXPECT_THAT(exits, ElementsAre("Idle/Transition"));
  EXPECT_NEAR(group->Alpha(), 1, kEps);
  // State goes back to 0 while Hide still plays. Left at 1, it would send Idle straight to Hide
  // again once Hide's exit time led back to Idle.
  animator->SetInteger("State", 0);
  Advance(0.3f);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_THAT(exits, ElementsAre("Idle/Transition", "Hide/Finished"));
  EXPECT_NEAR(group->Alpha(), 0, kEps);

  animator->SetInteger("State", 7);  // the any-state transition
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_EQ(animator->GetInteger("State"), 7);
  // 1.25 s at 360 degrees per second is 450, which wraps to 90. State is still 7 all this time, so
  // the any-state condition keeps holding; the angle comes out right only if that does not restart
  // Pulse.
  Advance(1.25f);
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_NEAR(object->Rect().Rotation(), 90, 0.5f) << "a looping state wraps";
}

TEST_F(AnimatorTest, ADisabledAnimatorHoldsAndTransitionsWhenEnabledAgain) {
  animator->Play("Appear");
  Advance(0.25f);
  animator->SetEnabled(false);
  Advance(1);
  EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f);
  // Play takes effect even while the animator is disabled, but parameter-driven transitions do
  // not. The new value of State is kept and acted on at the first update after enabling.
  animator->Play("Idle");
  animator->SetInteger("State", 1);
  EXPECT_TRUE(animator->IsInState("Idle")) << "inactive: the transition waits";
  animator->SetEnabled(true);
  scene.Update(0.01f);
  EXPECT_TRUE(animator->IsInState("Hide"));
}

// The callback runs while Idle's exit is being reported. By then Hide counts as the current state,
// so the nested Play interrupts Hide rather than Idle, and the log gets no second entry for Idle.
TEST_F(AnimatorTest, AnExitBehaviourMayPlayTheNextState) {
  recorder->then = [this] { animator->Play("Pulse"); };
  animator->SetInteger("State", 1);
  EXPECT_TRUE(animator->IsInState("Pulse"));
  EXPECT_THAT(exits, ElementsAre("Idle/Transition", "Hide/Interrupted"));
}

TEST_F(AnimatorTest, UnknownNamesAreWarningsAndChangeNothing) {
  testing_support::LogCapture log;
  animator->Play("Nope");
  animator->SetInteger("Missing", 3);
  EXPECT_TRUE(animator->IsInState("Idle"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Nope\""));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Missing\""));
}

// Stopping leaves no current state, and alpha stays at the 0.5 reached halfway through Appear
// instead of going back or running on.
TEST_F(AnimatorTest, StopReportsAnInterruptionAndKeepsTheValues) {
  animator->Play("Appear");
  Advance(0.25f);
  exits.clear();
  animator->Stop();
  EXPECT_THAT(exits, ElementsAre("Appear/Interrupted"));
  EXPECT_EQ(animator->CurrentState(), nullptr);
  Advance(1);
  EXPECT_NEAR(group->Alpha(), 0.5f, 1e-3f);
}

// Types resolve by short or qualified name, and "alpha" here finds the same property that the
// tracks above spell "Alpha". A found property works in two steps: find picks the component on an
// object, then the setter is given that component.
TEST(PropertyRegistryTest, ResolvesBuiltInAndRegisteredPropertiesByName) {
  engine::Scene scene;
  engine::Object& o = scene.CreateObject("o");
  auto& g = o.AddComponent<engine::CanvasGroup>();
  engine::PropertyRegistry& registry = scene.Context().Properties();

  const auto* alpha = registry.Find("engine::CanvasGroup", "alpha");
  ASSERT_NE(alpha, nullptr);
  EXPECT_EQ(alpha->kind, engine::PropertyKind::Float);
  engine::Component* found = alpha->find(o);
  ASSERT_EQ(found, &g);
  alpha->setFloat(*found, 0.25f);
  EXPECT_FLOAT_EQ(g.Alpha(), 0.25f);

  const auto* size = registry.Find("RectTransform", "SizeDelta");
  ASSERT_NE(size, nullptr);
  ASSERT_EQ(size->kind, engine::PropertyKind::Vector2);
  size->setVector2(*size->find(o), {30, 40});
  EXPECT_EQ(o.Rect().SizeDelta(), (engine::Vec2{30, 40}));
  EXPECT_EQ(registry.Find("RectTransform", "NoSuchThing"), nullptr);

  // Registers a second type name for CanvasGroup, with plain functions as accessors. Writing
  // "Opacity" therefore changes the alpha of the same component g, from 0.25 to 0.75.
  registry.For<engine::CanvasGroup>("FadeView", "test::FadeView")
      .Float(
          "Opacity", [](const engine::CanvasGroup& c) { return c.Alpha(); },
          [](engine::CanvasGroup& c, float v) { c.SetAlpha(v); });
  const auto* opacity = registry.Find("test::FadeView", "Opacity");
  ASSERT_NE(opacity, nullptr);
  opacity->setFloat(*opacity->find(o), 0.75f);
  EXPECT_FLOAT_EQ(g.Alpha(), 0.75f);
}

}  // namespace
