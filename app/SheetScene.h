#pragma once

#include <filesystem>
#include <vector>

namespace engine {
class Object;
class Platform;
class Scene;
}  // namespace engine

namespace brelvin {

class ExtensionSelectorController;
class GameConfigurationModel;
class GameStateController;
class HelpController;
class LocalizationManager;
class LocationController;
class MapZoomController;
class MenuController;
class PlayerModel;
class PointerHandler;
class PopupController;
class ScreenLayoutController;
class SelectionIndicatorController;
class SheetSaver;
class TurnCardGroup;

// What the app shows, as built by BuildSheetScene: the models and the views the rest of the app and the
// tests reach directly.
struct SheetScene {
  PlayerModel* Player = nullptr;
  SheetSaver* Saver = nullptr;
  GameConfigurationModel* Configuration = nullptr;
  LocalizationManager* Localization = nullptr;
  engine::Object* Canvas = nullptr;
  engine::Object* Map = nullptr;
  ScreenLayoutController* Screen = nullptr;
  // The map's zoom (on the map's area).
  MapZoomController* Zoom = nullptr;
  // Every house view, street by street, in the order of the streets' houses.
  std::vector<std::vector<LocationController*>> Houses;
  PopupController* Popup = nullptr;
  MenuController* Menu = nullptr;
  HelpController* Help = nullptr;
  ExtensionSelectorController* MapList = nullptr;
  SelectionIndicatorController* MapSelectionIndicator = nullptr;
  SelectionIndicatorController* ScoreSelectionIndicator = nullptr;
  engine::Object* MapSelectorPanel = nullptr;
  engine::Object* ScoreSelectorPanel = nullptr;
  engine::Object* Instruction = nullptr;
  engine::Object* ActionBar = nullptr;
  engine::Object* Cards = nullptr;
  // The hand of turn cards in the card slots.
  TurnCardGroup* Hand = nullptr;
  engine::Object* ScoreBoard = nullptr;
  // The paper around the sheet, which takes the presses that hit nothing else.
  PointerHandler* Background = nullptr;
  // The step machine that drives the game on this screen.
  GameStateController* Flow = nullptr;
};

// Builds the whole scene a player sees from the layout files in `layoutDir` (sheet.json, scoring.json,
// scene.json): the string tables' manager, the player's sheet of models (loaded from the save file and kept
// saved), and the screen on top of it. The app, the tests and the benchmarks all build it here. A layout file
// with a missing or mistyped member throws SheetLayoutError naming the file and the member.
// Connects the guided turn to the score views: completed plans shown on their cards, the final board opened
// without reopening it, the real-estate board's size presses. BuildSheetScene calls it.
void WireGuidedTurn(SheetScene& scene);

SheetScene BuildSheetScene(engine::Scene& scene, engine::Platform& platform,
                           const std::filesystem::path& layoutDir);

}  // namespace brelvin
