/*
 * Drives one object, built in a headless app with a button, an animator and the controller under
 * test, from hidden to shown and back. The animator's current state name tells whether a call
 * really played something, and the button's interactable flag tells whether the enable calls
 * reached it.
 */
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/flow/TopButtonController.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using brelvin::TopButtonController;

TEST(TopButton, SlidesInAndOutOnlyWhenItsVisibilityChangesAndDrivesItsButton) {
  testing_support::HeadlessApp app;
  auto states = std::make_shared<engine::AnimatorController>();
  states->AddState("Idle");
  states->AddState(TopButtonController::AppearState);
  states->AddState(TopButtonController::DisappearState);
  states->SetDefaultState("Idle");
  engine::Object& o = app.Scene().CreateObject("Validate");
  o.AddComponent<engine::Image>();
  auto& button = o.AddComponent<engine::Button>();
  auto& animator = o.AddComponent<engine::Animator>();
  animator.SetController(states);
  auto& top = o.AddComponent<TopButtonController>();
  app.Frame();

  EXPECT_FALSE(top.IsVisible());
  top.StartDisappear();
  EXPECT_EQ(animator.CurrentStateName(), "Idle") << "already hidden: nothing plays";
  top.StartAppear();
  EXPECT_TRUE(top.IsVisible());
  EXPECT_EQ(animator.CurrentStateName(), TopButtonController::AppearState);
  // Going back to Idle by hand gives the next check its meaning: the animator would otherwise
  // still be in the appear state, and a second, unwanted play could not be told from none.
  animator.Play("Idle");
  top.StartAppear();
  EXPECT_EQ(animator.CurrentStateName(), "Idle") << "already visible: nothing plays";
  top.StartDisappear();
  EXPECT_FALSE(top.IsVisible());
  EXPECT_EQ(animator.CurrentStateName(), TopButtonController::DisappearState);

  top.DisableButton();
  EXPECT_FALSE(button.Interactable());
  top.SetEnable(true);
  EXPECT_TRUE(button.Interactable());
  top.SetEnable(false);
  EXPECT_FALSE(button.Interactable());
  top.EnableButton();
  EXPECT_TRUE(button.Interactable());
}

}  // namespace
