#include "app/GameScene.h"
#include "app/SheetSaver.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/SaveFiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using brelvin::BuildGameModels;
using brelvin::DefaultLayoutDir;
using brelvin::LocationModel;
using testing_support::HeadlessApp;

// The save tests' shared folder: made with mkdtemp, removed with everything in it.
class TempDir : public testing_support::TempFolder {
 public:
  TempDir() : TempFolder("brelvin-save") {}
};

LocationModel& House(brelvin::PlayerModel& player, int street, int index) {
  return *player.Locations->Rows[street]->Locations[index];
}

HeadlessApp::Options In(const std::filesystem::path& dir) {
  HeadlessApp::Options o;
  o.dataDir = dir;
  return o;
}

TEST(SheetSave, QuittingSavesAndARestartBringsTheSameSheetBack) {
  TempDir dir;
  {
    HeadlessApp app(In(dir.Path()));
    auto game = BuildGameModels(app.Scene(), app.Platform(), DefaultLayoutDir());
    app.Frame();
    House(*game.player, 0, 0).SetStreetNumber(3);
    House(*game.player, 2, 11).SetStreetNumber(17);
    app.Frame();
    app.Quit();
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "save.json"));
  }
  HeadlessApp app(In(dir.Path()));
  auto game = BuildGameModels(app.Scene(), app.Platform(), DefaultLayoutDir());
  EXPECT_EQ(House(*game.player, 0, 0).StreetNumber(), 3);
  EXPECT_EQ(House(*game.player, 2, 11).StreetNumber(), 17);
  EXPECT_EQ(House(*game.player, 1, 0).StreetNumber(), -1);
  EXPECT_FALSE(app.Log().Contains(engine::LogLevel::Warning, "An error occured while loading data"));
}

TEST(SheetSave, SavesOnceTheSheetHasBeenQuietForTwoSecondsAndWhenSentToTheBackground) {
  TempDir dir;
  HeadlessApp app(In(dir.Path()));
  auto game = BuildGameModels(app.Scene(), app.Platform(), DefaultLayoutDir());
  app.Advance(3);  // an idle start writes nothing (IdleStartTest); the count is taken after it all the same
  const int settled = game.saver->SaveCount();

  House(*game.player, 1, 4).SetStreetNumber(6);
  app.Advance(1.0);
  House(*game.player, 1, 5).SetStreetNumber(7);  // still busy: the quiet period starts again
  app.Advance(1.9);
  EXPECT_EQ(game.saver->SaveCount(), settled);
  // What a house change sets going (the street's pass, then the score tracks' debounced recounts) are
  // changes too, so the quiet period ends a little after 2 s; well within another 1.5 s.
  app.Advance(1.5);
  EXPECT_EQ(game.saver->SaveCount(), settled + 1);

  app.Pause(true);
  EXPECT_EQ(game.saver->SaveCount(), settled + 2);
  app.Pause(false);
  EXPECT_EQ(game.saver->SaveCount(), settled + 2) << "coming back saves nothing";
}

TEST(SheetSave, ASaveThatCannotBeWrittenIsAnErrorAndTheGameStaysInMemory) {
  TempDir dir;
  HeadlessApp app(In(dir.Path()));
  auto game = BuildGameModels(app.Scene(), app.Platform(), DefaultLayoutDir());
  House(*game.player, 0, 2).SetStreetNumber(4);
  game.saver->SaveNow();
  const auto saved = std::filesystem::file_size(dir.Path() / "save.json");

  // A data folder that is not a folder: every file call in it fails, as on a broken or removed card.
  const auto blocked = dir.Path() / "blocked";
  std::ofstream(blocked) << "not a folder";
  game.player->SetDataFolder(blocked);
  House(*game.player, 0, 3).SetStreetNumber(5);
  game.saver->SaveNow();

  EXPECT_TRUE(app.Log().Contains(engine::LogLevel::Error, "The game could not be saved"));
  EXPECT_EQ(House(*game.player, 0, 3).StreetNumber(), 5);
  EXPECT_EQ(std::filesystem::file_size(dir.Path() / "save.json"), saved);
}

}  // namespace
