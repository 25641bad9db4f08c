#include "app/GameScene.h"
#include "app/SheetSaver.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/SaveFiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdint>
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

  House(*game.player, 1, 6).SetStreetNumber(8);
  app.Pause(true);
  EXPECT_EQ(game.saver->SaveCount(), settled + 2);
  app.Pause(false);
  EXPECT_EQ(game.saver->SaveCount(), settled + 2) << "coming back saves nothing";
}

// The file's identity: every write replaces it (a new file renamed over it).
struct FileIdentity {
  std::filesystem::file_time_type modified;
  std::uintmax_t size = 0;
  ino_t inode = 0;
  bool operator==(const FileIdentity&) const = default;
};
FileIdentity IdentityOf(const std::filesystem::path& path) {
  struct stat st {};
  if (::lstat(path.c_str(), &st) != 0) return {};
  return {std::filesystem::last_write_time(path), std::filesystem::file_size(path), st.st_ino};
}

// Pause, quit and the quiet-time save each skip a sheet unchanged since the last save (or the load), and
// each writes a sheet that changed: no write is wasted and no change is lost.
TEST(SheetSave, AnUnchangedSheetIsNotWrittenAgainAndAChangedOneAlwaysIs) {
  TempDir dir;
  const auto file = dir.Path() / "save.json";
  {
    HeadlessApp app(In(dir.Path()));
    auto game = BuildGameModels(app.Scene(), app.Platform(), DefaultLayoutDir());
    app.Advance(3);
    House(*game.player, 0, 0).SetStreetNumber(2);
    app.Advance(8);  // the quiet-time save, and one for what the change set going, if it changed the sheet
    const int written = game.saver->SaveCount();
    ASSERT_GE(written, 1);
    const FileIdentity quiet = IdentityOf(file);

    app.Pause(true);  // nothing changed since the quiet-time save
    app.Pause(false);
    app.Advance(8);
    EXPECT_EQ(game.saver->SaveCount(), written);
    EXPECT_GE(game.saver->UnchangedCount(), 1);
    EXPECT_EQ(IdentityOf(file), quiet);

    House(*game.player, 0, 1).SetStreetNumber(4);
    app.Pause(true);  // a change just before the pause: written at once
    EXPECT_EQ(game.saver->SaveCount(), written + 1);
    app.Pause(false);
    app.Advance(8);
    const int settled = game.saver->SaveCount();
    app.Pause(true);
    app.Pause(false);
    EXPECT_EQ(game.saver->SaveCount(), settled);

    House(*game.player, 0, 2).SetStreetNumber(6);
    app.Quit();  // a change just before the quit
    EXPECT_EQ(game.saver->SaveCount(), settled + 1);
  }
  {
    // Loaded: the score tracks recount what the quit saved before their debounced recount ran (which may
    // write once); from then on the sheet is left alone, and neither the pause nor the quit writes.
    HeadlessApp app(In(dir.Path()));
    auto game = BuildGameModels(app.Scene(), app.Platform(), DefaultLayoutDir());
    EXPECT_EQ(House(*game.player, 0, 2).StreetNumber(), 6);
    app.Advance(8);
    const int settled = game.saver->SaveCount();
    const FileIdentity before = IdentityOf(file);
    app.Pause(true);
    app.Pause(false);
    app.Quit();
    EXPECT_EQ(game.saver->SaveCount(), settled);
    EXPECT_EQ(IdentityOf(file), before);
  }
  const FileIdentity saved = IdentityOf(file);
  {
    // Loaded and quit at once: nothing to write.
    HeadlessApp app(In(dir.Path()));
    auto game = BuildGameModels(app.Scene(), app.Platform(), DefaultLayoutDir());
    app.Quit();
    EXPECT_EQ(game.saver->SaveCount(), 0);
    EXPECT_EQ(IdentityOf(file), saved);
  }
  {
    // A file removed behind the app's back is written again, even for an unchanged sheet.
    HeadlessApp app(In(dir.Path()));
    auto game = BuildGameModels(app.Scene(), app.Platform(), DefaultLayoutDir());
    std::filesystem::remove(file);
    app.Quit();
    EXPECT_EQ(game.saver->SaveCount(), 1);
  }
  HeadlessApp app(In(dir.Path()));
  auto game = BuildGameModels(app.Scene(), app.Platform(), DefaultLayoutDir());
  EXPECT_EQ(House(*game.player, 0, 0).StreetNumber(), 2);
  EXPECT_EQ(House(*game.player, 0, 1).StreetNumber(), 4);
  EXPECT_EQ(House(*game.player, 0, 2).StreetNumber(), 6);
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
