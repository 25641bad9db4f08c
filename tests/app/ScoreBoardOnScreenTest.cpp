// The score board on the assembled screen: a finished standard sheet read off the open board by a player who
// pressed its square, in both languages; the back key closes it.
#include "app/SheetScene.h"
#include "engine/ui/Text.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlanCardValue.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/ScoreModelBase.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"
#include "tests/support/StandardSheet.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using sheet_scene_test::SceneApp;
using sheet_scene_test::Screen;

constexpr const char* kBoard = "Canvas/SafeArea/ScoreBoard";

// The path starts at the player's object, not at the scene as in RowText. Both the object and its
// component are dereferenced unchecked, so the path must exist and carry a T.
template <typename T>
T& Model(SceneApp& s, const std::string& path) {
  return *s.scene.Player->GetObject().Find(path)->GetComponent<T>();
}

std::string RowText(SceneApp& s, const std::string& row) {
  return s.app.Find(std::string(kBoard) + "/Boards/Content/ScoreRows/" + row + "/Score")
      .GetComponent<engine::Text>()
      ->GetText();
}

TEST(ScoreBoardOnScreen, AFinishedStandardSheetReadsOffTheBoardOpenedByItsSquare) {
  // Each language gets an app of its own, so no score or open board carries over from one pass to
  // the next.
  for (const char* language : {"en", "fr"}) {
    SCOPED_TRACE(language);
    SceneApp s(Screen(1280, 720, language));
    s.app.Advance(1);
    testing_support::standard_sheet::Play(*s.scene.Player);
    s.app.Advance(1);
    s.app.Click(std::string(kBoard) + "/OpenButton");
    s.app.Advance(1);
    auto* board = s.app.Find(kBoard).GetComponent<brelvin::GlobalScoreBoardController>();
    ASSERT_NE(board, nullptr);
    // Stops here if the click did not open the board, because the row checks below are about what
    // an open board shows.
    ASSERT_TRUE(board->IsOpen());
    const auto& rows = testing_support::standard_sheet::BoardRows();
    for (const auto& [row, text] : rows) EXPECT_EQ(RowText(s, row), text) << row;
    EXPECT_EQ(s.app.Find(std::string(kBoard) + "/Boards/Content/Row Total Area/Row Total/Score")
                  .GetComponent<engine::Text>()
                  ->GetText(),
              testing_support::standard_sheet::kTotal);
    // The open board covers the screen's width, over everything else.
    const engine::Rect open = s.app.Find(kBoard).Rect().WorldRect();
    // At least nine tenths of the screen: more than 1152 of the 1280 pixels, which leaves room for
    // a margin.
    EXPECT_GT(open.width, 1280 * 0.9f);
    s.app.RenderToPng(
        testing_support::HeadlessApp::ArtifactPath(std::string("screen-score-board-") + language + ".png"));

    s.app.Back();
    // The open state must drop at once, before any time passes; the size is checked only after the
    // clock has advanced.
    EXPECT_FALSE(board->IsOpen()) << "the back key closes the board";
    s.app.Advance(1);
    EXPECT_EQ(board->Rect().Size(), (engine::Vec2{brelvin::GlobalScoreBoardController::ClosedSize,
                                                  brelvin::GlobalScoreBoardController::ClosedSize}));
  }
}

// A string table as the files hold it, read apart from the app's own reader.
std::map<std::string, std::string> StringTable(const std::string& language) {
  std::ifstream in(std::string(BRELVIN_SOURCE_DIR) + "/assets/Localization/strings." + language + ".json");
  const auto table = nlohmann::json::parse(in);
  std::map<std::string, std::string> out;
  // A key listed twice keeps its last value, and an item lacking either field throws, which fails
  // the test.
  for (const auto& item : table.at("items")) out[item.at("key")] = item.at("value");
  return out;
}

// Unlike RowText, an object without a text component reads as empty, so it shows up as a failed
// comparison instead of a null dereference.
std::string TextAt(SceneApp& s, const std::string& path) {
  const auto* text = s.app.Find(path).GetComponent<engine::Text>();
  return text ? text->GetText() : std::string();
}

// A newcomer's read of the open board on each map, in each language: every row the map scores shows its
// label from the language's table and its number, no other row shows, and the shown numbers add up to the
// total the board prints, which is the sheet's.
TEST(ScoreBoardOnScreen, OnEveryMapTheOpenBoardShowsEachTrackOfThatMapAndTheTotalInBothLanguages) {
  // Read once, as the layout is the same for every map and language. Its rows supply the object
  // name, the label's key and the path of the score model that the loop below checks against each
  // other.
  const nlohmann::json board = [] {
    std::ifstream in(std::string(BRELVIN_SOURCE_DIR) + "/assets/layout/scoreboard.json");
    return nlohmann::json::parse(in);
  }();
  // The rows of the variant tracks, each on its map only; the others are on every map.
  const std::map<brelvin::MapType, std::set<std::string>> variantRows = {
      {brelvin::MapType::Standard, {}},
      {brelvin::MapType::EasterEggHunt, {"Row Eggs"}},
      {brelvin::MapType::Doomsday, {"Row Bunkers"}},
      {brelvin::MapType::Zombie, {}},
      {brelvin::MapType::IceCreamTruck, {"Row IceCream 1", "Row IceCream 2", "Row IceCream 3"}},
      {brelvin::MapType::Halloween, {"Row Treats"}},
      {brelvin::MapType::Winter, {"Row Garland 1", "Row Garland 2", "Row Garland 3"}}};
  // The union of all maps' own rows, nine names in all. A row outside this set is expected on
  // every map.
  std::set<std::string> allVariantRows;
  for (const auto& [map, rows] : variantRows) allVariantRows.insert(rows.begin(), rows.end());
  const std::string rowsPath = std::string(kBoard) + "/Boards/Content/ScoreRows/";
  const std::string totalPath = std::string(kBoard) + "/Boards/Content/Row Total Area/Row Total";

  for (const char* language : {"en", "fr"}) {
    const auto strings = StringTable(language);
    for (const auto& [map, mapRows] : variantRows) {
      SCOPED_TRACE(std::string(language) + " on " + std::string(brelvin::ToString(map)));
      SceneApp s(Screen(1280, 720, language));
      auto& maps = s.scene.Configuration->MapConfigurations;
      // The selection goes by index, so the list is searched by type, passing over empty slots. It
      // happens before the sheet is played, so that the play is scored on this map.
      for (std::size_t i = 0; i < maps.size(); ++i)
        if (maps[i] && maps[i]->Type() == map) s.scene.Configuration->SetSelectedIndex(static_cast<int>(i));
      // Without a match the earlier selection would stay in force and the wrong map would be
      // tested.
      ASSERT_EQ(s.scene.Configuration->SelectedMap()->Type(), map);
      s.app.Advance(1);
      testing_support::standard_sheet::Play(*s.scene.Player);
      s.app.Advance(1);
      s.app.Click(std::string(kBoard) + "/OpenButton");
      s.app.Advance(1);
      ASSERT_TRUE(s.app.Find(kBoard).GetComponent<brelvin::GlobalScoreBoardController>()->IsOpen());

      std::int64_t added = 0;
      std::size_t shown = 0;
      for (const auto& row : board.at("rows").at("scores")) {
        const std::string name = row.at("object");
        const engine::Object& object = s.app.Find(rowsPath + name);
        // On Winter, "Row Garland 2" is in both sets and must show, while "Row Eggs" is only in
        // the union and must be hidden. A row in neither set must show too.
        const bool expected = allVariantRows.count(name) == 0 || mapRows.count(name) == 1;
        ASSERT_EQ(object.ActiveInHierarchy(), expected) << name;
        if (!expected) continue;
        ++shown;
        const std::string key = row.at("key");
        ASSERT_TRUE(strings.count(key)) << key;
        EXPECT_EQ(TextAt(s, rowsPath + name + "/Label"), strings.at(key)) << name;
        const auto& score = Model<brelvin::ScoreModelBase>(s, row.at("score"));
        const std::string number = TextAt(s, rowsPath + name + "/Score");
        EXPECT_EQ(number, std::to_string(score.Score())) << name;
        // Adds up the printed text rather than the model's value, so the sum is what a player
        // would reach by hand. A printed minus sign is parsed and lowers the sum; text that is not
        // a number throws.
        added += std::stoll(number);
      }
      // The loop visits only rows the layout lists, so a row dropped from it would go unnoticed
      // without this count: 13 on Standard, 14 on Doomsday, 16 on Winter.
      EXPECT_EQ(shown, 13 + mapRows.size());
      EXPECT_EQ(TextAt(s, totalPath + "/Label"), strings.at(board.at("total").at("key")));
      const std::string total = TextAt(s, totalPath + "/Score");
      EXPECT_EQ(total, std::to_string(added)) << "the shown tracks add up to the total";
      // The printed total is held against two sources, the sum of the shown rows and the total
      // model, so an error in either one alone is caught.
      EXPECT_EQ(total, std::to_string(Model<brelvin::ScoreModelBase>(s, "Total").Score()));
      if (map == brelvin::MapType::Standard) {
        // The fixed total is known for the Standard map only; on the others the same play may also
        // score their own tracks, so their totals are checked just against the rows and the model.
        EXPECT_EQ(total, testing_support::standard_sheet::kTotal);
      }
    }
  }
}

}  // namespace
