#pragma once

#include <filesystem>

namespace engine {
class Platform;
class Scene;
}  // namespace engine

namespace brelvin {

class PlayerModel;
class SheetSaver;

struct GameModels {
  PlayerModel* player = nullptr;
  SheetSaver* saver = nullptr;
};

// When the sheet is loaded from the save file: at once, or by the free score sheet when the game starts.
enum class LoadSave { Now, ByTheGame };

// Builds the player's sheet of models from the layout data in the assets, loads the saved game into it (or
// leaves that to the game's first step) and keeps it saved. The sheet sits below a root object named "Game".
GameModels BuildGameModels(engine::Scene& scene, engine::Platform& platform,
                           const std::filesystem::path& layoutDir, LoadSave load = LoadSave::Now);

// The layout folder inside the default assets (Resources::DefaultAssetsRoot).
std::filesystem::path DefaultLayoutDir();

}  // namespace brelvin
