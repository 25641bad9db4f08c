/*
 * Checks animators and bindings that write to a property found by type and member name, such as
 * the SizeDelta of a RectTransform, inside a real scene. A test points an animator or a binding at
 * the property, steps frames by hand and compares the property with values worked out from linear
 * motion. An animator is started by a call and returns a task that ends with the motion. A binding
 * has no start call in the frame-driven tests: it takes its public fields as they stand on each
 * frame and writes the property from them.
 */
#include "core/animation/AnimationBinding.h"
#include "core/animation/AnimationPropertyBinder.h"
#include "core/animation/FloatPropertyAnimator.h"
#include "core/animation/Vector2PropertyAnimator.h"
#include "core/animation/Vector3PropertyAnimator.h"
#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace brelvin {
namespace {

using engine::Vec2;
using engine::Vec3;

class PropertyAnimatorTest : public ::testing::Test {
 protected:
  // Runs after the test body, so a test's local subscriptions and log captures are gone before the
  // scene and its components are.
  void TearDown() override { scene.reset(); }
  // Plays one frame in a fixed order. The scheduler gets the time step before the update, so that
  // waits and components move by the same dt, and continuations run before the late update, which
  // therefore sees what they changed.
  void Frame(float dt = 0.05f) {
    scene->Context().Scheduler().BeginFrame(dt);
    scene->Update(dt);
    scene->Context().Scheduler().RunContinuations();
    scene->LateUpdate(dt);
  }
  // Steps whole frames of 0.05 s. The 1e-6 margin absorbs the rounding of the summed float, so
  // Run(0.25f) gives exactly 5 frames and not a sixth.
  void Run(float seconds) {
    for (float t = 0; t < seconds - 1e-6f; t += 0.05f) Frame();
  }
  // Adds an animator of type T that is ready to start. The linear curve makes the value a plain
  // fraction of the elapsed time, which the expected numbers in the tests depend on. The object's
  // component is returned by reference, so it must not be used after the object is gone.
  template <typename T>
  T& Animator(engine::Object& o, const char* type, const char* member, float seconds = 0.5f) {
    auto& a = o.AddComponent<T>();
    a.SetTargetProperty(type, member);
    a.SetDurationInSeconds(seconds);
    a.SetAnimationCurve(engine::AnimationCurve::Linear());
    return a;
  }

  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
};

TEST_F(PropertyAnimatorTest, OnlyTheActiveMembersMove) {
  auto& o = scene->CreateObject("View");
  o.Rect().SetSizeDelta({10, 20});
  auto& animator = Animator<Vector2PropertyAnimator>(o, "RectTransform", "SizeDelta");
  // Only y is switched off. The target of 200 given for y below must then be ignored, and y keeps
  // its 20.
  animator.SetMemberActive("y", false);
  auto task = animator.StartAnimation(Vec2{100, 200});
  Frame();
  EXPECT_GT(o.Rect().SizeDelta().x, 10);
  EXPECT_EQ(o.Rect().SizeDelta().y, 20);
  EXPECT_FALSE(task.IsCompleted());
  // With the frame above this makes 13 frames, or 0.65 s, which is past the 0.5 s duration and
  // leaves room for the task to end.
  Run(0.6f);
  EXPECT_EQ(o.Rect().SizeDelta(), (Vec2{100, 20}));
  EXPECT_TRUE(task.IsCompleted()) << "the task ends with the motion";
}

TEST_F(PropertyAnimatorTest, SetToJumpsOrAnimatesWithTheAnimatorsOwnSettings) {
  auto& o = scene->CreateObject("View");
  o.AddComponent<engine::CanvasGroup>();
  auto& animator = Animator<FloatPropertyAnimator>(o, "CanvasGroup", "Alpha", 0.2f);
  // Without animation the value is written inside the call and the returned task is already
  // complete, so no frame is needed before the checks.
  auto jump = animator.SetTo(0.25f, false);
  EXPECT_TRUE(jump.IsCompleted());
  EXPECT_EQ(o.GetComponent<engine::CanvasGroup>()->Alpha(), 0.25f);
  auto glide = animator.SetTo(1.0f, true);
  // The glide starts from the 0.25 left by the jump: 0.25 + (1 - 0.25) * 0.5 = 0.625.
  Frame(0.1f);
  EXPECT_NEAR(o.GetComponent<engine::CanvasGroup>()->Alpha(), 0.625f, 1e-5) << "half of 0.2 s, linear";
  Frame(0.1f);
  // The two frames before this one use up the 0.2 s. The extra one allows for a task that
  // completes on the frame after the target is reached.
  Frame(0.1f);
  EXPECT_TRUE(glide.IsCompleted());
  EXPECT_EQ(o.GetComponent<engine::CanvasGroup>()->Alpha(), 1.0f);
}

TEST_F(PropertyAnimatorTest, ANewAnimationReplacesTheRunningOneFromWhereItIs) {
  auto& o = scene->CreateObject("View");
  auto& animator = Animator<Vector3PropertyAnimator>(o, "RectTransform", "LocalScale", 0.4f);
  auto grow = animator.StartAnimation(Vec3{3, 3, 1});
  // Half of 0.4 s takes the scale from its initial 1 to 2 on the way to 3.
  Frame(0.2f);
  ASSERT_NEAR(o.Rect().LocalScale().x, 2, 1e-5);
  auto shrink = animator.StartAnimation(Vec3{0, 0, 1});
  EXPECT_TRUE(grow.IsCompleted()) << "replaced";
  // The second animation starts from 2, not from 1 or 3, so half its time brings the scale to 1.
  Frame(0.2f);
  EXPECT_NEAR(o.Rect().LocalScale().x, 1, 1e-5);
  bool running = false;
  // Subscribing reports the current state at once, which is why running is already true on the
  // next line without another frame.
  auto sub = animator.IsRunning().Subscribe([&](const bool& r) { running = r; });
  EXPECT_TRUE(running);
  Run(0.3f);
  EXPECT_FALSE(running);
  EXPECT_TRUE(shrink.IsCompleted());
}

TEST_F(PropertyAnimatorTest, AnAnimationAskedBeforeTheAnimatorStartsIsAJumpWhenItDoes) {
  auto& o = scene->CreateObject("View");
  o.SetActive(false);
  o.Rect().SetSizeDelta({1, 1});
  auto& animator = Animator<Vector2PropertyAnimator>(o, "RectTransform", "SizeDelta");
  // The object is inactive, so there is no motion to wait for and the task comes back complete.
  // The target is kept, and the property is still {1, 1} until activation writes {40, 50}.
  auto task = animator.StartAnimation(Vec2{40, 50});
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(o.Rect().SizeDelta(), (Vec2{1, 1}));
  o.SetActive(true);
  EXPECT_EQ(o.Rect().SizeDelta(), (Vec2{40, 50}));
}

TEST_F(PropertyAnimatorTest, AStartDelayLeavesThePropertyAloneThenAnimatesFromWhereItIsThen) {
  auto& o = scene->CreateObject("View");
  o.Rect().SetAnchoredPosition({0, 0});
  auto& animator = Animator<Vector2PropertyAnimator>(o, "RectTransform", "AnchoredPosition", 0.2f);
  auto task = animator.StartAnimationWithDelay(Vec2{100, 0}, 0.5f);
  // Five frames, half of the 0.5 s delay. The second Run(0.25f) below completes the wait, and only
  // then is the starting value read.
  Run(0.25f);
  EXPECT_EQ(o.Rect().AnchoredPosition().x, 0);
  o.Rect().SetAnchoredPosition({50, 0});  // moved by someone else during the wait
  Run(0.25f);
  // Half of the 0.2 s motion from the moved position: 50 + (100 - 50) * 0.5 = 75. A start value
  // taken at the call would have given 50.
  Frame(0.1f);
  EXPECT_NEAR(o.Rect().AnchoredPosition().x, 75, 1e-3) << "halfway from 50, where it was when the wait ended";
  Run(0.2f);
  EXPECT_TRUE(task.IsCompleted());
}

TEST_F(PropertyAnimatorTest, AnUnknownPropertyIsWarnedOnceAndWritesNothing) {
  testing_support::LogCapture log;
  auto& o = scene->CreateObject("View");
  auto& animator = o.AddComponent<FloatPropertyAnimator>();
  // A property described by hand is accepted even if nothing matches it; the lookup fails later
  // with a warning. SetTargetProperty differs: it throws at once for a member that the type lacks.
  animator.SetTargetPropertyInfo({"Gauge", "game::Gauge", "Level", "Single"});
  auto task = animator.StartAnimation(3.0f);
  EXPECT_TRUE(task.IsCompleted());
  EXPECT_EQ(animator.Target(), nullptr);
  // Both the start and the Target() call had to look for the property, yet the failure is logged a
  // single time.
  EXPECT_EQ(log.Texts(engine::LogLevel::Warning).size(), 1u);
  EXPECT_THROW(animator.SetTargetProperty("RectTransform", "NoSuchMember"), std::invalid_argument);
}

TEST_F(PropertyAnimatorTest, AValueTypeOtherThanTheAnimatorsIsNotResolved) {
  testing_support::LogCapture log;
  auto& o = scene->CreateObject("View");
  auto& animator = o.AddComponent<FloatPropertyAnimator>();
  // The member exists, so this call does not throw. It is the mismatch of value types that leaves
  // the target member null and logs a warning naming the property.
  animator.SetTargetProperty("RectTransform", "SizeDelta");  // a 2D vector, not a float
  EXPECT_EQ(animator.TargetMember(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "SizeDelta"));
}

// Adds nothing to the fixture; it gives the binding tests a suite name of their own while they
// share the scene and frame helpers.
class AnimationBindingTest : public PropertyAnimatorTest {};

TEST_F(AnimationBindingTest, DrivesTheActiveMembersFromTheirValueAtActivationAndPutsThemBack) {
  auto& o = scene->CreateObject("View");
  o.Rect().SetAnchoredPosition({10, 20});
  auto& binding = o.AddComponent<AnimationBinding>();
  binding.SetTargetProperty("RectTransform", "AnchoredPosition");
  binding.MemberActiveProperties = {{"x", true}, {"y", false}};
  // A single number serves as the target for the driven members. With x starting at 10,
  // progression 0.5 gives 10 + (50 - 10) * 0.5 = 30.
  binding.TargetValue = 50;
  binding.Progression = 0.5f;
  Frame();
  EXPECT_EQ(o.Rect().AnchoredPosition(), (Vec2{10, 20})) << "inactive: nothing driven";
  binding.IsBindingActive = true;
  Frame();
  EXPECT_EQ(o.Rect().AnchoredPosition(), (Vec2{30, 20}));
  o.Rect().SetAnchoredPositionY(70);  // y is not driven: it keeps whatever it is given
  Frame();
  EXPECT_EQ(o.Rect().AnchoredPosition(), (Vec2{30, 70}));
  binding.Progression = 1;
  Frame();
  EXPECT_EQ(o.Rect().AnchoredPosition().x, 50);
  // Switching off writes back the whole stored vector, so y returns to 20 too and the 70 set
  // during the drive is lost.
  binding.IsBindingActive = false;
  Frame();
  EXPECT_EQ(o.Rect().AnchoredPosition(), (Vec2{10, 20})) << "switched off: back to the value at activation";
}

TEST_F(AnimationBindingTest, AVector3PropertyStartsFromItsFirstDrivenMember) {
  auto& o = scene->CreateObject("View");
  o.Rect().SetLocalScale(Vec3{2, 4, 1});
  auto& binder = o.AddComponent<AnimationPropertyBinder>();
  binder.SetTargetProperty("RectTransform", "LocalScale");
  // Members that are not listed count as not driven, so x and z stay as they are. The start value
  // is taken from y: 4 + (8 - 4) * 0.25 = 5.
  binder.MemberActiveProperties = {{"y", true}};
  binder.TargetValue = 8;
  binder.Progression = 0.25f;
  binder.IsBindingActive = true;
  Frame();
  EXPECT_EQ(o.Rect().LocalScale(), (Vec3{2, 5, 1})) << "from y = 4, a quarter of the way to 8";
  binder.RestoreValue();
  EXPECT_EQ(o.Rect().LocalScale(), (Vec3{2, 4, 1}));
}

TEST_F(AnimationBindingTest, AFloatPropertyUsesItsValueAsItIs) {
  auto& o = scene->CreateObject("View");
  auto& group = o.AddComponent<engine::CanvasGroup>();
  group.SetAlpha(0.2f);
  auto& binding = o.AddComponent<AnimationBinding>();
  binding.SetTargetProperty("CanvasGroup", "Alpha");
  ASSERT_NE(binding.PropertyAdapter(), nullptr);
  // UpdateTo takes the progression and the start value directly, so it writes without a frame and
  // without the binding being active. The start passed here is 0, not the group's current 0.2.
  binding.UpdateTo(0.5f, 0.0f);
  EXPECT_NEAR(group.Alpha(), 0.0f, 1e-6) << "target 0: halfway from 0 to 0";
  binding.TargetValue = 1;
  // From 0.2 towards 1, half the way is 0.2 + 0.8 * 0.5 = 0.6. A float has no members, so none
  // need to be marked active.
  binding.UpdateTo(0.5f, 0.2f);
  EXPECT_NEAR(group.Alpha(), 0.6f, 1e-6);
  EXPECT_NEAR(std::get<float>(*binding.GetValue()), 0.6f, 1e-6);
  binding.RestoreValue(0.2f);
  EXPECT_NEAR(group.Alpha(), 0.2f, 1e-6);
}

}  // namespace
}  // namespace brelvin

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"

namespace brelvin {
namespace {

// Reopening the unnamed namespace in the same source file continues the earlier one, so the
// fixture is still visible here. The chain under test is a state's curves writing the binding's
// fields, and the binding then writing the property.
TEST_F(AnimationBindingTest, AKeyframedAnimationDrivesThePropertyThroughTheBinding) {
  auto& o = scene->CreateObject("View");
  o.Rect().SetSizeDelta({100, 40});
  auto& binding = o.AddComponent<AnimationBinding>();
  binding.SetTargetProperty("RectTransform", "SizeDelta");
  binding.MemberActiveProperties = {{"x", true}};
  auto controller = std::make_shared<engine::AnimatorController>();
  auto& grow = controller->AddState("Grow");
  grow.length = 1;
  // Tracks find their fields by component and member name, so renaming one of these three fields
  // in AnimationBinding breaks the animation. The flag is keyed as the number 1, since curves hold
  // floats.
  grow.tracks.push_back(
      {"", "AnimationBinding", "IsBindingActive", engine::AnimationCurve::Constant(0, 1, 1, 1)});
  grow.tracks.push_back(
      {"", "AnimationBinding", "TargetValue", engine::AnimationCurve::Constant(0, 300, 1, 300)});
  grow.tracks.push_back({"", "AnimationBinding", "Progression", engine::AnimationCurve::Linear(0, 0, 1, 1)});
  auto& animator = o.AddComponent<engine::Animator>();
  animator.SetController(controller);
  animator.Play("Grow");
  // Ten frames of 0.05 s reach the middle of the one-second state, where Progression is 0.5: 100 +
  // (300 - 100) * 0.5 = 200.
  for (int i = 0; i < 10; ++i) Frame(0.05f);
  EXPECT_NEAR(o.Rect().SizeDelta().x, 200, 1e-3) << "halfway from 100 to 300";
  EXPECT_EQ(o.Rect().SizeDelta().y, 40);
}

}  // namespace
}  // namespace brelvin
