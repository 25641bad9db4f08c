#include "app/SheetSaver.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_scene_test;

brelvin::LocationModel& House(const brelvin::SheetScene& s, int street, int index) {
  return *s.Player->Locations->Rows[static_cast<std::size_t>(street)]
              ->Locations[static_cast<std::size_t>(index)];
}

// The saved game is loaded by the first step, a frame after start-up. An app that quits (or goes to the
// background) before then holds an empty sheet, which must never replace the saved game.
TEST(FirstFrameSave, AQuitBeforeTheGameIsLoadedKeepsTheSavedGame) {
  TempDir dir;
  {
    SceneApp first(Screen(1280, 720, "en", dir.Path()));
    House(first.scene, 1, 3).SetStreetNumber(6);
    first.app.Quit();
  }
  for (const bool pause : {true, false}) {
    SCOPED_TRACE(pause ? "paused in the first frame" : "quit in the first frame");
    testing_support::HeadlessApp app(Screen(1280, 720, "en", dir.Path()));
    brelvin::SheetScene scene =
        brelvin::BuildSheetScene(app.Scene(), app.Platform(), brelvin::DefaultLayoutDir());
    EXPECT_TRUE(scene.Saver->IsWaitingForLoad());
    app.Frame();
    if (pause) app.Pause(true);
    app.Quit();
    EXPECT_EQ(scene.Saver->SaveCount(), 0);
  }
  SceneApp next(Screen(1280, 720, "en", dir.Path()));
  EXPECT_EQ(House(next.scene, 1, 3).StreetNumber(), 6);
  EXPECT_FALSE(next.scene.Saver->IsWaitingForLoad()) << "once loaded, the sheet is saved again";
  House(next.scene, 1, 4).SetStreetNumber(7);  // a sheet left as loaded is not written again
  next.app.Quit();
  EXPECT_EQ(next.scene.Saver->SaveCount(), 1);
}

}  // namespace
