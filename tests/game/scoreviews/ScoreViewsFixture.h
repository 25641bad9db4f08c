/*
 * Prepares the shared ground for score view tests: a headless app, registered templates, a built
 * player sheet and an empty canvas, in that order. Derived fixtures call this SetUp first and then
 * hang their own objects on the canvas, using the small helpers for pressable objects, animators
 * and visibility checks.
 */
#pragma once

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/animation/Vector3PropertyAnimator.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PlayerSheetFactory.h"
#include "game/scoring/ScoreViewPrefabs.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/MapType.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/SheetLayoutFile.h"
#include "tests/game/sheet/SheetFixture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PlayerSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace scoreviews_test {

// The player's whole sheet of models in a headless app, the score views' templates, and a canvas of
// 1000 x 600 to hang views on.
class ScoreViewsTest : public ::testing::Test, public testing_support::PlayerSheet {
 protected:
  void SetUp() override {
    testing_support::HeadlessApp::Options options;
    options.screen = {1000, 600};
    app = std::make_unique<testing_support::HeadlessApp>(options);
    // Registered before any test code runs, so views created from these templates can find them in
    // the app's resources.
    brelvin::ScoreViewPrefabs::Register(app->Context().Resources());
    BuildSheet(app->Scene(), "Game");
    canvas = &app->Scene().CreateObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    app->Frame();
  }

  // An object below the canvas with a press-catching picture.
  engine::Object& Pressable(const std::string& name, engine::Vec2 size, engine::Object* parent = nullptr) {
    // Without a parent the object goes directly on the canvas, so this is usable only after SetUp.
    engine::Object& o = (parent ? *parent : *canvas).AddChild(name);
    o.Rect().SetSizeDelta(size);
    o.AddComponent<engine::Image>();
    return o;
  }
  // The animator type cannot be deduced from the arguments, so callers name it. The linear curve
  // makes progress proportional to time: halfway through the duration is halfway along the change.
  template <typename Animator, typename Value>
  static Animator& AddAnimator(engine::Object& o, const char* member, float seconds) {
    auto& animator = o.AddComponent<Animator>();
    animator.SetTargetProperty("RectTransform", member);
    animator.SetDurationInSeconds(seconds);
    animator.SetAnimationCurve(engine::AnimationCurve::Linear());
    return animator;
  }
  // A null object counts as not drawn, and so does an active one below an inactive parent.
  static bool Drawn(const engine::Object* o) { return o && o->ActiveInHierarchy(); }

  std::unique_ptr<testing_support::HeadlessApp> app;
  // Belongs to the app's scene, so it is valid only as long as the app lives.
  engine::Object* canvas = nullptr;
};

}  // namespace scoreviews_test
