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

// Builds the player's sheet of models from the layout data in the assets, loads the saved game into it and
// keeps it saved. The sheet sits below a root object named "Game".
GameModels BuildGameModels(engine::Scene& scene, engine::Platform& platform, const std::filesystem::path& layoutDir);

// The layout folder inside the default assets (Resources::DefaultAssetsRoot).
std::filesystem::path DefaultLayoutDir();

}  // namespace brelvin
