/*
 * Turns the layout data into the player's models, ties them to the platform's data folder and
 * attaches the saver, in an order that depends on who loads the save.
 */
#include "app/GameScene.h"

#include "app/SheetSaver.h"
#include "engine/platform/Platform.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "game/PlayerSheetFactory.h"
#include "game/sheet/PlayerModel.h"

namespace brelvin {

std::filesystem::path DefaultLayoutDir() {
  return std::filesystem::path(engine::Resources::DefaultAssetsRoot()) / "layout";
}

GameModels BuildGameModels(engine::Scene& scene, engine::Platform& platform,
                           const std::filesystem::path& layoutDir, LoadSave load) {
  const SheetLayout layout = LoadSheetLayout(layoutDir);
  engine::Object& game = scene.CreateObject("Game");
  PlayerModel& player = BuildPlayerSheet(game, layout);
  // Set before the load below, which needs to know the folder.
  player.SetDataFolder(platform.DataPath());
  if (load == LoadSave::Now) player.LoadAllData();
  // Added after the load, so restoring the sheet does not itself count as a change to save.
  auto& saver = player.GetObject().AddComponent<SheetSaver>(player, platform);
  // Here the saver exists before the sheet is loaded, so it is told to wait.
  if (load == LoadSave::ByTheGame) saver.WaitForLoad();
  return {&player, &saver};
}

}  // namespace brelvin
