/*
 * Drives the assembled scene through the menu's share item and checks the request the platform
 * receives, the picture on disk and the popup's state. `PressShare` clicks objects by the paths
 * `PathOf` builds, and each share test then advances the clock so that the share has run before it
 * reads `SharedRequests()`. A last test builds the scene on a bare headless app, because it counts
 * the preloader's children at exact frames and `SceneApp` already runs two in its constructor.
 */
#include "SheetSceneFixture.h"

#include "app/ScreenLayoutController.h"
#include "core/interaction/MenuController.h"
#include "core/interaction/PopupController.h"
#include "core/layout/Preloader.h"
#include "engine/AppContext.h"
#include "engine/render/Bitmap.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "tests/support/ImageChecks.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using sheet_scene_test::SceneApp;
using sheet_scene_test::Screen;
using testing::HasSubstr;

// Climbs to the root and puts each parent's name in front, which gives the slash-separated path
// that `Click` takes.
std::string PathOf(const engine::Object& object) {
  std::string path = object.Name();
  for (const engine::Object* o = object.Parent(); o; o = o->Parent()) path = o->Name() + "/" + path;
  return path;
}

// The player's way: the menu, then its share item.
void PressShare(SceneApp& s) {
  // A failed ASSERT leaves only this helper. The calling test goes on and then fails on its own
  // count of requests.
  ASSERT_NE(s.scene.Screen->MenuButton.Get(), nullptr);
  s.app.Click(PathOf(*s.scene.Screen->MenuButton.Get()));
  // The menu gets 0.6 s to open, since its item has to be interactable before the click.
  s.app.Advance(0.6);
  engine::Object* item = s.scene.Menu->GetObject().Find("Content/ShareItem");
  ASSERT_NE(item, nullptr);
  ASSERT_TRUE(item->GetComponent<engine::Button>()->IsInteractable());
  s.app.Click(PathOf(*item));
}

TEST(Share, TheMenusShareItemWritesThePictureAndHandsItOnWithTheTablesTexts) {
  SceneApp s(Screen(1280, 720, "en"));
  PressShare(s);
  // Looked at before the clock moves on: by the end of the next 1.5 s the box must be closed
  // again.
  EXPECT_TRUE(s.scene.Popup->IsOpen()) << "the busy box while the picture is made";
  s.app.Advance(1.5);
  ASSERT_EQ(s.app.SharedRequests().size(), 1u);
  const engine::ShareRequest& r = s.app.SharedRequests().front();
  EXPECT_EQ(r.file, s.app.DataPath() / "snapshot.jpg");
  EXPECT_EQ(r.text, std::optional<std::string>("Here is my score sheet from this game."));
  EXPECT_EQ(r.title, std::optional<std::string>("Share my score sheet"));
  EXPECT_EQ(r.subject, std::optional<std::string>("My score sheet"));
  // Loaded through the path in the request, so a request naming a file that was never written
  // fails here.
  const auto picture = engine::render::Bitmap::Load(r.file);
  ASSERT_TRUE(picture.has_value());
  EXPECT_EQ(picture->Width(), 1280);
  EXPECT_EQ(picture->Height(), 720);
  EXPECT_GT(testing_support::Measure(*picture).lumaVariance, 100.0) << "the sheet, not a flat fill";
  // Only the sheet: around it the paper, not the action bar, the cards or the popup that covered the screen.
  const auto corner = picture->Pixel(2, 2);
  // The limits fall from red to blue, which lets a warm off-white pass: (240, 235, 225) does, a
  // mid grey does not.
  EXPECT_GT(corner.r, 225);
  EXPECT_GT(corner.g, 220);
  EXPECT_GT(corner.b, 210);
  EXPECT_FALSE(s.scene.Popup->IsOpen()) << "the busy box always closes";
  EXPECT_FALSE(s.scene.Menu->IsOpen());
}

TEST(Share, WithoutAMailAppThePlayerIsToldWhereThePictureIsInTheirLanguage) {
  struct Case {
    const char* language;
    const char* said;
  };
  for (const Case c : {Case{"en", "the folder holding the picture has been opened"},
                       Case{"fr", "le dossier qui contient l’image a été ouvert"}}) {
    SCOPED_TRACE(c.language);
    SceneApp s(Screen(1280, 720, c.language));
    // Set before the press, so that the share already meets this outcome.
    s.app.Platform().SetShareOutcome(engine::ShareOutcome::Kind::FolderOpened);
    PressShare(s);
    s.app.Advance(1.5);
    ASSERT_EQ(s.app.SharedRequests().size(), 1u);
    ASSERT_TRUE(s.scene.Popup->IsOpen()) << "the message waits for the player";
    // A popup without a title gives an empty string, which fails both searches below instead of
    // throwing.
    const std::string title = s.scene.Popup->Model()->Title().value_or("");
    EXPECT_THAT(title, HasSubstr(c.said));
    EXPECT_THAT(title, HasSubstr((s.app.DataPath() / "snapshot.jpg").string()));
  }
}

}  // namespace

namespace {

TEST(AppShellScene, TheRailAndPanelsAreWarmedBeforeThePlayerPressesAndTheIdleRateIsSet) {
  testing_support::HeadlessApp app(sheet_scene_test::Screen(1280, 720, "en"));
  brelvin::BuildSheetScene(app.Scene(), app.Platform(), brelvin::DefaultLayoutDir());
  const auto preloaders = app.Scene().FindObjectsOfType<brelvin::Preloader>();
  ASSERT_EQ(preloaders.size(), 1u);
  const brelvin::Preloader& preloader = *preloaders.front();
  EXPECT_THAT(preloader.Templates, testing::Contains("Prefabs/HouseNumberSelectorPanel"));
  for (const auto& path : preloader.Templates)
    EXPECT_TRUE(app.Scene().Context().Resources().HasPrefab(path)) << path;
  app.Frame();
  EXPECT_EQ(preloader.GetObject().Children().size(), preloader.Templates.size()) << "one of each, at start";
  app.Frames(2);
  EXPECT_TRUE(preloader.GetObject().Children().empty()) << "and gone a frame later";
  EXPECT_FALSE(app.Log().Contains(engine::LogLevel::Error, "Prefabs/"));
  EXPECT_EQ(app.Platform().TargetFrameRate(), 60);
  EXPECT_FALSE(app.Platform().VSync());
}

}  // namespace
