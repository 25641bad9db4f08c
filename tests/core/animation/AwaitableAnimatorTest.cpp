/*
 * Checks when tasks tied to animation states and timed delays complete, and when they must stay
 * pending. The first fixture builds a popup with two short fading states and a looping idle state,
 * and the tests play, replace or stop them while Frame moves time on by hand. The delay tests use
 * the same frames to show that a wait ends together with the component it belongs to.
 */
#include "core/animation/AwaitableAnimator.h"
#include "core/animation/OnExitBehaviour.h"
#include "core/animation/TaskUtil.h"
#include "engine/AppContext.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/async/Scheduler.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"

#include <gtest/gtest.h>

#include <memory>

namespace brelvin {
namespace {

// Runs the parts of a frame these tests need: the clock, updates, the continuations of delays.
class FrameFixture : public ::testing::Test {
 protected:
  void TearDown() override { scene.reset(); }
  // Objects destroyed during the frame are removed only after LateUpdate, and the end-of-frame
  // work runs last, once they are gone.
  void Frame(float dt = 0.1f) {
    scene->Context().Scheduler().BeginFrame(dt);
    scene->Update(dt);
    scene->Context().Scheduler().RunContinuations();
    scene->LateUpdate(dt);
    scene->FlushDestroyed();
    scene->Context().Scheduler().RunEndOfFrame();
  }
  std::unique_ptr<engine::Scene> scene = std::make_unique<engine::Scene>();
};

class AwaitableAnimatorTest : public FrameFixture {
 protected:
  void SetUp() override {
    FrameFixture::SetUp();
    auto controller = std::make_shared<engine::AnimatorController>();
    for (const char* name : {"Appear", "Disappear"}) {
      auto& state = controller->AddState(name);
      state.length = 0.5f;
      // The curve's last key lies at 0.5 s, the length of the state, so the fade ends when the
      // state does.
      engine::AnimationTrack fade{"", "CanvasGroup", "Alpha", engine::AnimationCurve::Linear(0, 0, 0.5f, 1)};
      state.tracks.push_back(fade);
      // Reports the end of the state to the awaitable. Idle gets no such behaviour, so leaving it
      // completes no task.
      state.exitBehaviours.push_back(std::make_shared<OnExitBehaviour>());
    }
    controller->AddState("Idle").loop = true;
    // Visible starts at 1, so the transition below, which wants 0, waits until a test changes it.
    controller->AddParameter("Visible", 1);
    engine::AnimatorTransition hide{
        "Disappear", {{"Visible", engine::ConditionMode::Equals, 0}}, std::nullopt};
    controller->SetDefaultState("Idle");
    // Index 0 is Appear, the first state added, so the transition leads from Appear to Disappear.
    controller->States()[0].transitions = {hide};
    object = &scene->CreateObject("Popup");
    object->AddComponent<engine::CanvasGroup>();
    animator = &object->AddComponent<engine::Animator>();
    animator->SetController(controller);
    awaitable = &object->AddComponent<AwaitableAnimator>();
  }
  engine::Object* object = nullptr;
  engine::Animator* animator = nullptr;
  AwaitableAnimator* awaitable = nullptr;
};

TEST_F(AwaitableAnimatorTest, PlayAsyncCompletesWhenTheStateReportsItsEnd) {
  auto task = awaitable->PlayAsync("Appear");
  EXPECT_TRUE(animator->IsInState("Appear"));
  Frame(0.2f);
  EXPECT_FALSE(task.IsCompleted());
  // Two more frames bring the time to 0.6 s, past the 0.5 s of the state.
  Frame(0.2f);
  Frame(0.2f);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.Result());
}

TEST_F(AwaitableAnimatorTest, OnlyTheLatestTaskIsCompleted) {
  auto first = awaitable->PlayAsync("Appear");
  Frame(0.1f);
  auto second = awaitable->PlayAsync("Disappear");
  EXPECT_FALSE(second.IsCompleted()) << "leaving the replaced state is not the end of the new one";
  for (int i = 0; i < 6; ++i) Frame(0.1f);
  EXPECT_FALSE(first.IsCompleted());
  ASSERT_TRUE(second.IsCompleted());
  awaitable->RaiseAnimationEndedEvent();  // a second end signal changes nothing
  EXPECT_TRUE(second.Result());
}

// Here the state leaves through its own transition, which does count as its end, unlike being
// replaced by another Play. Setting the parameter has its effect at once, so the task is complete
// without a further frame.
TEST_F(AwaitableAnimatorTest, SetIntAsyncCompletesWhenTheParameterMovesTheMachineOn) {
  awaitable->Play("Appear");
  Frame(0.1f);
  auto task = awaitable->SetIntAsync("Visible", 0);
  EXPECT_TRUE(animator->IsInState("Disappear"));
  ASSERT_TRUE(task.IsCompleted()) << "the state left because of the parameter has reported its end";
}

// Each of the three tasks is interrupted in a different way well before its 0.5 s are over.
TEST_F(AwaitableAnimatorTest, AStateCutShortIsNotItsEnd) {
  // Played over without a task of its own (as the popup's appear state is), stopped, or given a new
  // controller: the awaited state did not run out, so its task stays pending.
  auto playedOver = awaitable->PlayAsync("Disappear");
  Frame(0.1f);
  awaitable->Play("Appear");
  EXPECT_FALSE(playedOver.IsCompleted());
  auto stopped = awaitable->PlayAsync("Disappear");
  Frame(0.1f);
  animator->Stop();
  EXPECT_FALSE(stopped.IsCompleted());
  auto recontrolled = awaitable->PlayAsync("Disappear");
  animator->SetController(std::make_shared<engine::AnimatorController>());
  EXPECT_FALSE(recontrolled.IsCompleted());
  EXPECT_FALSE(playedOver.IsCompleted()) << "an older task is never completed later either";
}

TEST_F(AwaitableAnimatorTest, AStateThatRunsOutAfterAnotherWasCutShortReportsItsEnd) {
  awaitable->Play("Appear");
  Frame(0.1f);
  auto task = awaitable->PlayAsync("Disappear");
  EXPECT_FALSE(task.IsCompleted()) << "Appear, cut short by this play, is not the end of Disappear";
  // 0.6 s in all, enough for the full 0.5 s of Disappear, which started anew when it was played.
  for (int i = 0; i < 6; ++i) Frame(0.1f);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.Result());
}

TEST_F(AwaitableAnimatorTest, PlayEnablesADisabledAnimator) {
  animator->SetEnabled(false);
  awaitable->Play("Disappear");
  EXPECT_TRUE(animator->Enabled());
  EXPECT_TRUE(animator->IsInState("Disappear"));
}

class DelayTest : public FrameFixture {};

TEST_F(DelayTest, CompletesAfterItsTimeOnAnActiveComponent) {
  auto& owner = scene->CreateObject("Owner").AddComponent<engine::CanvasGroup>();
  auto task = TaskUtil::Delay(0.1, owner);
  Frame(0.05f);
  EXPECT_FALSE(task.IsCompleted());
  Frame(0.05f);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.Result());
  // The margin allows for rounding, since the clock is a sum of float steps.
  EXPECT_GE(scene->Context().Scheduler().Time(), 0.1 - 1e-9);
}

// Both waits are interrupted at 0.05 s, halfway through.
TEST_F(DelayTest, NeverCompletesWhenItsComponentGoesAwayFirst) {
  auto& deactivated = scene->CreateObject("Deactivated").AddComponent<engine::CanvasGroup>();
  auto& destroyed = scene->CreateObject("Destroyed").AddComponent<engine::CanvasGroup>();
  auto onDeactivated = TaskUtil::Delay(0.1, deactivated);
  auto onDestroyed = TaskUtil::Delay(0.1, destroyed);
  Frame(0.05f);
  deactivated.GetObject().SetActive(false);
  scene->Destroy(destroyed.GetObject());
  // Both delays would be due in this frame. It also removes the destroyed object, so its reference
  // must not be used from here on.
  Frame(0.05f);
  deactivated.GetObject().SetActive(true);
  // Half a second more, to show that the waits are gone and not merely late.
  for (int i = 0; i < 5; ++i) Frame(0.1f);
  EXPECT_FALSE(onDeactivated.IsCompleted()) << "reactivating does not bring a stopped wait back";
  EXPECT_FALSE(onDestroyed.IsCompleted());
}

}  // namespace
}  // namespace brelvin
