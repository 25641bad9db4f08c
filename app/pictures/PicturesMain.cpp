// Renders the whole screen headless, in every orientation and size worth looking at, in both languages, on
// every map, and with the panels a player opens, into one folder. The README says how to run it.
#include "app/GameScene.h"
#include "app/MapZoomController.h"
#include "app/SheetScene.h"
#include "core/interaction/HelpController.h"
#include "core/interaction/MenuController.h"
#include "core/interaction/PopupController.h"
#include "core/interaction/PopupModel.h"
#include "core/localization/LocalizationManager.h"
#include "engine/App.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlansCardController.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/sheet/ExtensionSelectorController.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"

#include <fmt/core.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

using brelvin::LocationModel;

// A game half played, so that numbers, fences, pools and marks show in the pictures.
void WriteDemoSheet(brelvin::PlayerModel& player) {
  // Both indexes count from zero. The demo needs three rows, with at least six houses in the first
  // two and eight in the third, because house(2, 7) is used below.
  auto house = [&](int street, int index) -> LocationModel& {
    return *player.Locations->Rows[static_cast<std::size_t>(street)]
                ->Locations[static_cast<std::size_t>(index)];
  };
  // -1 leaves a house blank, so the first street shows a gap between 7 and 10. Zero is a real
  // number here (it opens the third street), which is why the test is >= 0.
  const int numbers[3][6] = {{1, 3, 4, 7, -1, 10}, {2, 5, 6, 8, 11, 12}, {0, 2, 3, 9, 13, 15}};
  for (int s = 0; s < 3; ++s)
    for (int i = 0; i < 6; ++i)
      if (numbers[s][i] >= 0) house(s, i).SetStreetNumber(numbers[s][i]);
  // Goes over every house of every row, not just the six that got a number.
  for (auto& row : player.Locations->Rows)
    for (LocationModel* h : row->Locations) h->SetIsAllowed(true);
  house(0, 1).Fence()->SetIsSet(true);
  house(1, 2).Fence()->SetIsSet(true);
  house(1, 5).Fence()->SetIsSet(true);
  house(0, 2).SetIsPoolValid(true);
  house(1, 3).SetIsBis(true);
  // Index 7 lies past the six numbered houses, so the roundabout falls on a house this demo left
  // without a number.
  house(2, 7).SetIsRoundabout(true);
}

// The score tracks the player ticks by hand, so that the open board shows numbers on every row.
void TickDemoTracks(brelvin::PlayerModel& player) {
  // Each type and each park found under the player's object gets one Add, so new tracks are picked
  // up without a list to maintain here.
  for (auto* type : player.GetObject().GetComponentsInChildren<brelvin::RealEstateTypeModel>(true))
    type->Add();
  for (auto* park : player.GetObject().GetComponentsInChildren<brelvin::LandscaperModel>(true)) park->Add();
  for (int i = 0; i < 3; ++i) player.TempAgency->Add();
  player.Refusal->Add();
}

// One picture to take. Render compares `open` with the names below, and an empty one opens
// nothing, which gives the plain map. `map` is the index passed to TrySelect, in the order of
// mapNames in main.
struct Shot {
  engine::ScreenSize size;
  std::string language;
  int map = 0;
  std::string open;  // "", "menu", "maps", "help", "restart", "scores", "zoom", "zoom-rail", "zoom-plans",
                     // "zoom-fence"
  std::string file;
};

// Builds a fresh platform, app and scene for each shot, so nothing written or opened for one
// picture shows in the next. Returns false when the capture is empty or the PNG cannot be saved.
bool Render(const Shot& shot, const std::filesystem::path& folder) {
  // The manager is reached through a static Instance, so it outlives a single shot; resetting it
  // before the scene is built keeps the previous shot's language out of this one.
  brelvin::LocalizationManager::ResetInstance();

  engine::HeadlessOptions o;
  o.screen = shot.size;
  o.language = shot.language;
  auto platform = std::make_unique<engine::HeadlessPlatform>(o);
  auto app = std::make_unique<engine::App>(*platform);
  const brelvin::SheetScene sheet =
      brelvin::BuildSheetScene(app->GetScene(), *platform, brelvin::DefaultLayoutDir());
  // The game's first step loads the (empty) save a frame after start-up; the demo is written after it.
  for (int i = 0; i < 3; ++i) app->RunFrame();
  WriteDemoSheet(*sheet.Player);
  if (shot.open == "scores") TickDemoTracks(*sheet.Player);
  sheet.Configuration->TrySelect(shot.map);
  // Gives the map change time to settle before a panel opens or a house's position is read.
  for (int i = 0; i < 30; ++i) app->RunFrame();
  if (shot.open == "menu") sheet.Menu->Open();
  if (shot.open == "maps") sheet.MapList->Open();
  if (shot.open == "help") sheet.Help->Open();
  if (shot.open == "scores")
    if (auto* board = sheet.ScoreBoard->GetComponent<brelvin::GlobalScoreBoardController>()) board->TryOpen();
  if (shot.open == "restart") {
    auto model = std::make_shared<brelvin::PopupModel>();
    // The title comes from the manager, so it follows the shot's language.
    model->SetTitle(brelvin::LocalizationManager::Instance()->GetLocalizedValue("confirm_reset"));
    // The answer is not used: the picture needs the popup open, not a choice made in it.
    [[maybe_unused]] auto answer = sheet.Popup->Open(model);
  }
  if (shot.open == "zoom" || shot.open == "zoom-rail" || shot.open == "zoom-plans" ||
      shot.open == "zoom-fence") {
    // Onto a house of the middle street, and a press on it (which opens its rail) once there.
    const auto* house = sheet.Houses.size() > 1 && sheet.Houses[1].size() > 5 ? sheet.Houses[1][5] : nullptr;
    // House 5 of street 1 is the sixth house of the second street. Without such a house the zoom
    // goes to the zero point, and the fence and rail shots are taken without their press.
    const engine::Vec2 at = house ? house->Rect().WorldRect().center() : engine::Vec2{};
    sheet.Zoom->ZoomInAt(at);
    for (int i = 0; i < 30; ++i) app->RunFrame();
    if (shot.open == "zoom-plans")
      if (auto* plans = sheet.Map->GetComponentInChildren<brelvin::PlansCardController>()) plans->TryOpen();
    if (shot.open == "zoom-fence" && house)
      if (brelvin::FenceController* fence = house->Fence.Get()) {
        // The zoom has moved things on the screen, so the position is read again instead of
        // reusing `at`.
        const engine::Vec2 now = fence->Rect().WorldRect().center();
        platform->PointerDown(now);
        // A frame between down and up lets the app see the press and the release as two separate
        // states.
        app->RunFrame();
        platform->PointerUp(now);
      }
    if (shot.open == "zoom-rail" && house) {
      const engine::Vec2 now = house->Rect().WorldRect().center();
      platform->PointerDown(now);
      app->RunFrame();
      platform->PointerUp(now);
    }
  }
  // These frames also process the last PointerUp, which has no frame of its own above, and let
  // whatever was opened finish before the capture.
  for (int i = 0; i < 40; ++i) app->RunFrame();
  const auto bitmap = app->Capture();
  const bool ok = !bitmap.Empty() && bitmap.SavePng(folder / shot.file);
  // The app was built on a reference to the platform, so it goes first. After this the pointers in
  // `sheet` must not be used.
  app.reset();
  platform.reset();
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : "pictures";
  std::filesystem::create_directories(folder);
  // Only what went wrong is worth printing: every localized text logs itself as it starts.
  engine::Log::SetConsoleEnabled(false);
  engine::Log::AddSink([](engine::LogLevel level, std::string_view message) {
    if (level == engine::LogLevel::Warning || level == engine::LogLevel::Error)
      fmt::print(stderr, "{}\n", message);
  });
  const std::vector<engine::ScreenSize> sizes = {{640, 360},   {360, 640},  {1280, 720},
                                                 {1920, 1080}, {720, 1280}, {2400, 1080}};
  // Used for file names only. The order must follow the map indexes, and the count must match the
  // 7 in the loop below.
  const char* mapNames[] = {"standard",  "egg-hunt",  "doomsday", "zombies",
                            "ice-cream", "halloween", "winter"};
  // Each size and language gives 14 map shots, 8 opened panels or zooms and one winter zoom: 23
  // shots, times 6 sizes and 2 languages, makes 276.
  std::vector<Shot> shots;
  for (const auto& size : sizes)
    for (const char* language : {"en", "fr"}) {
      // For example 640x360-en, giving 640x360-en-standard.png. Names must stay distinct, or a
      // later shot overwrites an earlier one.
      const std::string prefix = fmt::format("{}x{}-{}", size.width, size.height, language);
      for (int map = 0; map < 7; ++map) {
        shots.push_back({size, language, map, "", fmt::format("{}-{}.png", prefix, mapNames[map])});
        shots.push_back(
            {size, language, map, "scores", fmt::format("{}-{}-scores.png", prefix, mapNames[map])});
      }
      for (const char* open :
           {"menu", "maps", "help", "restart", "zoom", "zoom-rail", "zoom-plans", "zoom-fence"})
        shots.push_back({size, language, 0, open, fmt::format("{}-{}.png", prefix, open)});
      // Map 6 is winter; it needs its own name because the zoom on map 0 already takes the plain
      // one.
      shots.push_back({size, language, 6, "zoom", fmt::format("{}-winter-zoom.png", prefix)});
    }
  int failed = 0;
  // A failed shot is reported and counted, and the rest are still taken; the exit code is 1 if any
  // failed.
  for (const Shot& shot : shots) {
    if (!Render(shot, folder)) {
      fmt::print(stderr, "cannot write {}\n", (folder / shot.file).string());
      ++failed;
    }
  }
  fmt::print("{} pictures in {}\n", shots.size() - static_cast<std::size_t>(failed), folder.string());
  return failed == 0 ? 0 : 1;
}
