#pragma once

#include "engine/scene/Component.h"

#include <string>
#include <string_view>

namespace engine {
class Object;
class Platform;
class Resources;
class Scene;
}  // namespace engine

namespace brelvin {

class PersistenceService;

// A banner across the top of the screen telling the player that the game cannot be saved (the data folder
// is on a read-only mount, the disk is full). The game goes on; the banner lets presses through. It keeps
// its own canvas at the reference width, so it reads the same on any screen and above any scene.
class SaveNotice : public engine::Component {
 public:
  static constexpr const char* kObjectName = "SaveNotice";
  static constexpr const char* kTextKey = "save_unavailable";
  static constexpr float kReferenceWidth = 800;

 protected:
  void Awake() override { FitToScreen(); }
  void Update(float) override { FitToScreen(); }

 private:
  void FitToScreen();
};

// The notice's text in `language` from the string tables, English when the language has no table.
std::string SaveNoticeText(engine::Resources& resources, std::string_view language);

// Builds the banner as a root object of its own, drawn after (above) every root built before it.
engine::Object& BuildSaveNotice(engine::Scene& scene, std::string_view language);

// Checks at start-up that `persistence` can write its data folder. When it cannot, logs a warning naming
// the folder and the cause, shows the banner in the platform's language, and returns false.
bool CheckSaveFolder(PersistenceService& persistence, engine::Scene& scene, const engine::Platform& platform);

}  // namespace brelvin
