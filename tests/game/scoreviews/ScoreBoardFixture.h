#pragma once

#include "core/localization/LocalizationManager.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/PlayerSheetFactory.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/scoring/ScoreBoardBuilder.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/MapType.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/SheetLayoutFile.h"
#include "tests/game/sheet/SheetFixture.h"
#include "tests/support/HeadlessApp.h"
#include "tests/support/PlayerSheet.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace scoreviews_test {

inline const brelvin::ScoreBoardLayout& BoardLayout() {
  static const brelvin::ScoreBoardLayout layout = brelvin::LoadScoreBoardLayout(sheet_test::LayoutDir());
  return layout;
}

// A headless app whose canvas holds an area of the given size, the player's whole sheet of models, the
// string tables of one language, and the score board built into the area from the app's layout data.
class ScoreBoardScene : public testing_support::PlayerSheet {
 public:
  explicit ScoreBoardScene(engine::Vec2 area = {800, 450}, std::string language = "en",
                           engine::ScreenSize screen = {1000, 1000},
                           const brelvin::ScoreBoardLayout& layout = BoardLayout()) {
    testing_support::HeadlessApp::Options options;
    options.screen = screen;
    options.language = language;
    app = std::make_unique<testing_support::HeadlessApp>(options);
    brelvin::LocalizationManager::ResetInstance();
    auto& manager = app->Scene().CreateObject("Localization").AddComponent<brelvin::LocalizationManager>();
    manager.SetUseCurrentCulture(false);
    manager.SetLanguage(std::move(language));
    localization = &manager;

    BuildSheet(app->Scene(), "Game");

    engine::Object& canvas = app->Scene().CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    this->area = &canvas.AddChild("Area");
    this->area->Rect().SetSizeDelta(area);
    // Something drawn before the board, whose place in the draw order the board must give back.
    this->area->AddChild("Sheet").Rect().StretchToParent();
    views = brelvin::BuildScoreBoard(*this->area, *player, Configuration(), layout, localization);
    this->area->AddChild("Cards").Rect().StretchToParent();
    app->Frame();
  }
  ~ScoreBoardScene() { brelvin::LocalizationManager::ResetInstance(); }

  brelvin::GlobalScoreBoardController& Board() const { return *views.Board; }

  // Paths of the board's parts, for presses.
  std::string BoardPath() const { return "Canvas/Area/" + BoardLayout().BoardObject; }
  std::string Square() const { return BoardPath() + "/OpenButton"; }
  std::string CloseButton() const { return BoardPath() + "/" + BoardLayout().CloseObject; }
  std::string Overlay() const { return "Canvas/Area/" + BoardLayout().OverlayObject; }
  std::string Row(const std::string& row) const {
    return BoardPath() + "/Boards/Content/" + BoardLayout().RowsObject + "/" + row;
  }
  std::string TotalRow() const {
    return BoardPath() + "/Boards/Content/" + BoardLayout().Total.Object + " Area/" +
           BoardLayout().Total.Object;
  }
  const std::string& TextAt(const std::string& path) const {
    auto* text = app->Find(path).GetComponent<engine::Text>();
    if (!text) throw std::logic_error("no text on '" + path + "'");
    return text->GetText();
  }
  // A point of the overlay that the open board does not cover: the area's top left corner.
  engine::Vec2 OverlayCorner() const {
    const engine::Rect r = area->Rect().WorldRect();
    return {r.x + 4, r.y + r.height - 4};
  }
  void PressOverlayCorner() {
    app->PressAt(OverlayCorner());
    app->ReleaseAt(OverlayCorner());
  }
  engine::Vec2 BoardSize() const { return Board().Rect().Size(); }
  float BoardY() const { return Board().Rect().AnchoredPosition().y; }

  // Opens by a press on the closed square and lets the animations run out.
  void OpenByPress() {
    app->Click(Square());
    app->Advance(BoardLayout().AnimationSpeed + 0.1);
  }

  std::unique_ptr<testing_support::HeadlessApp> app;
  brelvin::LocalizationManager* localization = nullptr;
  engine::Object* area = nullptr;
  brelvin::ScoreBoardViews views;
};

}  // namespace scoreviews_test
