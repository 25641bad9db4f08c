/*
 * Builds the first-light scene in a headless app, runs some frames, clicks the button by its
 * object path and then checks the text components, the layout and the rendered pixels. Each test
 * makes its own app and scene, so no press count carries over from one to the next. Frames are run
 * before anything is read. The picture test renders once before the clicks and once after them,
 * and compares the two.
 */
#include "app/FirstLightController.h"
#include "app/FirstLightScene.h"
#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

namespace {

using testing_support::HeadlessApp;

std::string MessageOf(HeadlessApp& app) {
  return app.Find("Canvas/Message").GetComponent<engine::Text>()->GetText();
}

TEST(FirstLight, PressingTheButtonRewritesTheMessageAndThePictureShowsIt) {
  HeadlessApp app;
  brelvin::BuildFirstLightScene(app.Scene(), app.Platform().Language());
  app.Frames(3);
  EXPECT_EQ(MessageOf(app), "Press the button");

  const auto before = app.Render();
  const auto stats = testing_support::Measure(before);
  EXPECT_GT(stats.lumaVariance, 100.0) << "the picture is not a flat fill";
  EXPECT_GT(stats.distinctColors, 50) << "sprites and antialiased text give many colours";

  app.Click("Canvas/Button");
  EXPECT_EQ(MessageOf(app), "Pressed 1 time");
  app.Click("Canvas/Button");
  EXPECT_EQ(MessageOf(app), "Pressed 2 times");

  // The message's part of the screen changed; the house above it did not.
  const auto after = app.Render();
  const engine::Rect message = app.Find("Canvas/Message").Rect().WorldRect();
  const engine::Rect house = app.Find("Canvas/House").Rect().WorldRect();
  // World y grows upwards while picture rows grow downwards, so both edges are subtracted from the
  // screen height of 800: a rectangle from y 100 to y 150 covers rows 650 to 699.
  auto differs = [&](const engine::Rect& r) {
    int n = 0;
    for (int y = static_cast<int>(800 - r.yMax()); y < static_cast<int>(800 - r.y); ++y)
      for (int x = static_cast<int>(r.x); x < static_cast<int>(r.xMax()); ++x)
        if (!(before.Pixel(x, y) == after.Pixel(x, y))) ++n;
    return n;
  };
  EXPECT_GT(differs(message), 100);
  EXPECT_EQ(differs(house), 0);
  app.RenderToPng(HeadlessApp::ArtifactPath("first-light.png"));
}

TEST(FirstLight, TheSunKeepsMovingSoTheSceneKeepsBeingDrawn) {
  HeadlessApp app;
  brelvin::BuildFirstLightScene(app.Scene(), "en");
  app.Frames(2);
  auto& sun = app.Find("Canvas/Sun").Rect();
  const float y0 = sun.AnchoredPosition().y;
  const int presents = app.Platform().PresentCount();
  app.Advance(0.5);
  EXPECT_NE(sun.AnchoredPosition().y, y0);
  // More than 20 presents in half a second can't come from one late redraw: the moving sun has to
  // keep asking for frames.
  EXPECT_GT(app.Platform().PresentCount(), presents + 20);
}

TEST(FirstLight, SpeaksFrench) {
  HeadlessApp::Options o;
  o.language = "fr";
  HeadlessApp app(o);
  brelvin::BuildFirstLightScene(app.Scene(), app.Platform().Language());
  app.Frame();
  EXPECT_EQ(MessageOf(app), "Appuyez sur le bouton");
  app.Click("Canvas/Button");
  EXPECT_EQ(MessageOf(app), "Bouton pressé 1 fois");
  EXPECT_EQ(app.Find("Canvas/Button/Label").GetComponent<engine::Text>()->GetText(), "Appuyer");
}

TEST(FirstLight, DrawsTheSameSceneAtAnySize) {
  HeadlessApp::Options o;
  o.screen = {1080, 1920};
  HeadlessApp app(o);
  brelvin::BuildFirstLightScene(app.Scene(), "en");
  app.Frames(2);
  // The layout is made for 800 units across: the button sits in the same place relative to the screen.
  const engine::Rect button = app.Find("Canvas/Button").Rect().WorldRect();
  // The width scales with the screen: 380 units become 380 * 1080 / 800 = 513 pixels, give or take
  // one for rounding.
  EXPECT_NEAR(button.width, 380 * 1080.0 / 800.0, 1.0);
  EXPECT_NEAR(button.center().x, 540, 1.0);
  app.Click("Canvas/Button");
  EXPECT_EQ(MessageOf(app), "Pressed 1 time");
  EXPECT_TRUE(app.Log().Texts(engine::LogLevel::Warning).empty());
}

}  // namespace
