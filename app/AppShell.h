#pragma once

namespace engine {
class Scene;
}

namespace brelvin {

class DynamicFramerate;
class GraphicsSettings;
class Preloader;
struct SheetScene;
class SnapshotController;

// The pieces that run the app as a whole around the sheet, added to a built sheet scene: the templates
// warmed up before the first frame the player sees, the game loop's rate and the reduced drawing rate after
// 3 s without a touch, and the share item of the menu, which takes a picture of the sheet and hands it to
// the device (with its texts and messages from the string tables).
struct AppShell {
  Preloader* Preload = nullptr;
  GraphicsSettings* Graphics = nullptr;
  DynamicFramerate* Framerate = nullptr;
  SnapshotController* Snapshot = nullptr;
};

AppShell BuildAppShell(engine::Scene& scene, SheetScene& sheet);

}  // namespace brelvin
