// How the screen is shared out, measured on the assembled scene as a player sees it: the open score board as
// a framed panel whose every text and box reads at phone size, the closed square in its place beside the
// cards, the action bar's buttons gathered at the menu button, and the map and the cards as one block.
#include "engine/scene/Object.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/Text.h"
#include "game/flow/ActionBarController.h"
#include "game/flow/GameStateController.h"
#include "game/flow/TurnCardController.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "tests/app/SheetSceneFixture.h"
#include "tests/support/StandardSheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using sheet_scene_test::CountNear;
using sheet_scene_test::kMap;
using sheet_scene_test::SceneApp;
using sheet_scene_test::Screen;

constexpr const char* kBoard = "Canvas/SafeArea/ScoreBoard";
constexpr const char* kBar = "Canvas/SafeArea/ActionBar";
constexpr const char* kMenu = "Canvas/SafeArea/Menu";

struct Size {
  int width, height;
};
constexpr Size kScreens[] = {{640, 360}, {1280, 720}, {1920, 1080}, {2400, 1080}, {720, 1280}, {360, 640}};

std::string Name(Size s) {
  return std::to_string(s.width) + "x" + std::to_string(s.height);
}

bool Inside(const engine::Rect& inner, const engine::Rect& outer, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.xMax() <= outer.xMax() + slack && inner.y >= outer.y - slack &&
         inner.yMax() <= outer.yMax() + slack;
}

bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.xMax() - 0.5f && b.x < a.xMax() - 0.5f && a.y < b.yMax() - 0.5f && b.y < a.yMax() - 0.5f;
}

std::string Describe(const engine::Rect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height) + "]";
}

// World rectangles are in pixels with y up; so are these checks.
engine::Rect World(SceneApp& s, const std::string& path) {
  engine::LayoutPass::Run(s.app.Scene());
  return s.app.Find(path).Rect().WorldRect();
}

float PixelsPerUnit(SceneApp& s) {
  const engine::Object& canvas = s.app.Find("Canvas");
  return canvas.Rect().WorldRect().width / std::max(canvas.Rect().Width(), 1.0f);
}

void SelectMap(SceneApp& s, const std::string& name) {
  const auto& maps = s.scene.Configuration->MapConfigurations;
  for (std::size_t i = 0; i < maps.size(); ++i)
    if (maps[i]->Name == name) s.scene.Configuration->SetSelectedIndex(static_cast<int>(i));
  ASSERT_EQ(s.scene.Configuration->SelectedMap()->Name, name);
  s.app.Advance(0.5);
}

void OpenBoard(SceneApp& s) {
  s.app.Click(std::string(kBoard) + "/OpenButton");
  s.app.Advance(1);
  ASSERT_TRUE(s.app.Find(kBoard).GetComponent<brelvin::GlobalScoreBoardController>()->IsOpen());
}

void ForEachActive(engine::Object& root, const std::function<void(engine::Object&)>& visit) {
  if (!root.ActiveInHierarchy()) return;
  visit(root);
  for (std::size_t i = 0; i < root.ChildCount(); ++i) ForEachActive(root.Child(i), visit);
}

// Open, the board is a panel a margin inside the screen and under the top bar, with its frame drawn, that
// covers the map and the cards whole (nothing of them peeks out) and holds every row and its total.
TEST(ScreenArrangement, TheOpenScoreBoardIsAFramedPanelInsideTheScreenOverTheSheetAndTheCards) {
  for (const Size size : kScreens) {
    SCOPED_TRACE(Name(size));
    SceneApp s(Screen(size.width, size.height));
    s.app.Advance(1);
    OpenBoard(s);
    const float k = PixelsPerUnit(s);
    const engine::Rect board = World(s, kBoard);
    const float margin = 6 * k - 0.5f;
    EXPECT_GE(board.x, margin) << Describe(board);
    EXPECT_GE(board.y, margin) << Describe(board) << " reaches the bottom edge";
    EXPECT_LE(board.xMax(), static_cast<float>(size.width) - margin) << Describe(board);
    EXPECT_LE(board.yMax(), static_cast<float>(size.height) - margin) << Describe(board);
    for (const std::string& top : {std::string(kMenu), std::string(kBar) + "/RestartButton"})
      EXPECT_FALSE(Overlap(board, World(s, top))) << "the board lies over " << top;

    EXPECT_TRUE(Inside(World(s, kMap), board)) << "the map shows beside the open board";
    for (const auto& card : s.scene.Flow->TurnCards) {
      const engine::Rect r = card->GetObject().Rect().WorldRect();
      EXPECT_TRUE(Inside(r, board)) << card->GetObject().Path() << " " << Describe(r) << " peeks out of "
                                    << Describe(board);
    }
    engine::Object& content = s.app.Find(std::string(kBoard) + "/Boards/Content");
    ForEachActive(content, [&](engine::Object& o) {
      if (!o.GetComponent<engine::Text>()) return;
      EXPECT_TRUE(Inside(o.Rect().WorldRect(), board)) << o.Path() << " leaves the board";
    });

    // The frame: the board's edge is drawn in ink all along its left and bottom sides.
    const auto picture = s.app.Render();
    const float h = static_cast<float>(size.height);
    const engine::Rect left{board.x, h - board.yMax() + 4, 1, board.height - 8};
    const engine::Rect bottom{board.x + 4, h - board.y - 1, board.width - 8, 1};
    const engine::render::Rgba ink{35, 49, 63, 255};
    EXPECT_GT(CountNear(picture, left, ink, 30), static_cast<int>(left.height * 0.9f))
        << "no frame at the left";
    EXPECT_GT(CountNear(picture, bottom, ink, 30), static_cast<int>(bottom.width * 0.9f)) << "no frame below";
  }
}

// On a 640 x 360 phone every text of the open board is at least 10 px high and every box a player presses on
// it at least 24 px in its smaller side; no text runs past its place, in either language, on any map.
TEST(ScreenArrangement, OnA640x360PhoneTheOpenBoardsTextsAndBoxesReadAtFullSizeInBothLanguages) {
  for (const char* language : {"en", "fr"}) {
    SceneApp s(Screen(640, 360, language));
    s.app.Advance(1);
    testing_support::standard_sheet::Play(*s.scene.Player);
    (void)s.app.Render();  // the renderer's font metrics measure the texts
    for (const auto& map : s.scene.Configuration->MapConfigurations) {
      SCOPED_TRACE(std::string(language) + " on " + map->Name);
      SelectMap(s, map->Name);
      OpenBoard(s);
      engine::LayoutPass::Run(s.app.Scene());
      int texts = 0, boxes = 0;
      ForEachActive(s.app.Find(std::string(kBoard) + "/Boards"), [&](engine::Object& o) {
        const engine::Rect r = o.Rect().WorldRect();
        const float scale = r.height / std::max(o.Rect().Height(), 1e-3f);
        if (const auto* text = o.GetComponent<engine::Text>(); text && !text->GetText().empty()) {
          ++texts;
          EXPECT_GE(text->FontSize() * scale, 10.0f) << o.Path() << " \"" << text->GetText() << "\"";
          const float width = text->Measure(text->GetText(), text->FontSize(), text->Bold(), 0).x;
          EXPECT_LE(width, o.Rect().Width() + 0.5f) << o.Path() << " \"" << text->GetText() << "\" is cut";
        }
        if (o.Name().find(" Box ") != std::string::npos) {
          ++boxes;
          EXPECT_GE(std::min(r.width, r.height), 24.0f - 0.01f) << o.Path() << " " << Describe(r);
          // Inside its track's strip, which takes the presses, and clear of its neighbours.
          EXPECT_TRUE(Inside(r, o.Parent()->Rect().WorldRect())) << o.Path() << " leaves its strip";
          for (std::size_t i = 0; i < o.Parent()->ChildCount(); ++i) {
            const engine::Object& other = o.Parent()->Child(i);
            if (&other != &o && other.Name().find(" Box ") != std::string::npos) {
              EXPECT_FALSE(Overlap(r, other.Rect().WorldRect())) << o.Path() << " covers " << other.Name();
            }
          }
        }
      });
      EXPECT_GT(texts, 30);
      EXPECT_GT(boxes, 15);
      s.app.Back();
      s.app.Advance(1);
    }
  }
}

// What a player reads on the open board: every shown text with its height in the screen's units (pixels
// over the canvas's scale, so a 720 x 1280 phone compares with a 360 x 640 one), by its path.
std::map<std::string, float> OpenBoardTexts(SceneApp& s) {
  engine::LayoutPass::Run(s.app.Scene());
  const float k = PixelsPerUnit(s);
  std::map<std::string, float> out;
  ForEachActive(s.app.Find(std::string(kBoard) + "/Boards"), [&](engine::Object& o) {
    const auto* text = o.GetComponent<engine::Text>();
    if (!text || text->GetText().empty()) return;
    const float scale = o.Rect().WorldRect().height / std::max(o.Rect().Height(), 1e-3f);
    out[o.Path()] = text->FontSize() * scale / k;
  });
  return out;
}

// Held upright, the open board reads as large as on a landscape phone: on every map and in both languages
// each of its texts is at least the height it has at 640 x 360, none is cut or runs into another, and every
// box is still a fingertip, clear of the others.
TEST(ScreenArrangement, InPortraitTheOpenBoardReadsAtLeastAsLargeAsOnALandscapePhoneWithNothingCut) {
  for (const char* language : {"en", "fr"}) {
    std::vector<std::map<std::string, float>> landscape;
    {
      SceneApp s(Screen(640, 360, language));
      s.app.Advance(1);
      for (const auto& map : s.scene.Configuration->MapConfigurations) {
        SelectMap(s, map->Name);
        OpenBoard(s);
        landscape.push_back(OpenBoardTexts(s));
        s.app.Back();
        s.app.Advance(1);
      }
    }
    for (const Size size : {Size{360, 640}, Size{720, 1280}}) {
      SceneApp s(Screen(size.width, size.height, language));
      s.app.Advance(1);
      testing_support::standard_sheet::Play(*s.scene.Player);
      (void)s.app.Render();  // the renderer's font metrics measure the texts
      const float k = PixelsPerUnit(s);
      const auto& maps = s.scene.Configuration->MapConfigurations;
      for (std::size_t m = 0; m < maps.size(); ++m) {
        SCOPED_TRACE(Name(size) + " " + language + " on " + maps[m]->Name);
        SelectMap(s, maps[m]->Name);
        OpenBoard(s);
        const engine::Rect board = World(s, kBoard);
        const std::map<std::string, float> texts = OpenBoardTexts(s);
        EXPECT_GT(texts.size(), 30u);
        std::vector<std::pair<std::string, engine::Rect>> placed;
        for (const auto& [path, height] : texts) {
          const auto wide = landscape[m].find(path);
          ASSERT_NE(wide, landscape[m].end()) << path << " is not on the landscape board";
          EXPECT_GE(height, wide->second - 0.01f) << path << " reads smaller than on a landscape phone";
          engine::Object& o = s.app.Find(path);
          const auto* text = o.GetComponent<engine::Text>();
          const float width = text->Measure(text->GetText(), text->FontSize(), text->Bold(), 0).x;
          EXPECT_LE(width, o.Rect().Width() + 0.5f) << path << " \"" << text->GetText() << "\" is cut";
          const engine::Rect r = o.Rect().WorldRect();
          EXPECT_TRUE(Inside(r, board)) << path << " leaves the board";
          for (const auto& [other, at] : placed)
            EXPECT_FALSE(Overlap(r, at)) << path << " runs into " << other;
          placed.emplace_back(path, r);
        }
        ForEachActive(s.app.Find(std::string(kBoard) + "/Boards"), [&](engine::Object& o) {
          if (o.Name().find(" Box ") == std::string::npos) return;
          const engine::Rect r = o.Rect().WorldRect();
          EXPECT_GE(std::min(r.width, r.height) / k, 24.0f - 0.01f) << o.Path() << " " << Describe(r);
          EXPECT_TRUE(Inside(r, o.Parent()->Rect().WorldRect())) << o.Path() << " leaves its strip";
          for (std::size_t i = 0; i < o.Parent()->ChildCount(); ++i) {
            const engine::Object& other = o.Parent()->Child(i);
            if (&other != &o && other.Name().find(" Box ") != std::string::npos) {
              EXPECT_FALSE(Overlap(r, other.Rect().WorldRect())) << o.Path() << " covers " << other.Name();
            }
          }
        });
        s.app.Back();
        s.app.Advance(1);
      }
    }
  }
}

// Turned while open, the board takes the arrangement of its new shape at once: on a phone turned to
// landscape every text reads as on a board opened there, and turned back upright as large again.
TEST(ScreenArrangement, TurningThePhoneWithTheBoardOpenLaysItsContentOutForTheNewShape) {
  std::map<std::string, float> landscape;
  {
    SceneApp s(Screen(640, 360));
    s.app.Advance(1);
    OpenBoard(s);
    landscape = OpenBoardTexts(s);
  }
  SceneApp s(Screen(360, 640));
  s.app.Advance(1);
  OpenBoard(s);
  const std::map<std::string, float> upright = OpenBoardTexts(s);
  for (const engine::ScreenSize turned : {engine::ScreenSize{640, 360}, engine::ScreenSize{360, 640}}) {
    SCOPED_TRACE(std::to_string(turned.width) + "x" + std::to_string(turned.height));
    s.app.Platform().SetScreenSize(turned);
    s.app.Advance(0.5);
    const engine::Rect board = World(s, kBoard);
    const std::map<std::string, float> now = OpenBoardTexts(s);
    const std::map<std::string, float>& expected = turned.width > turned.height ? landscape : upright;
    ASSERT_EQ(now.size(), expected.size());
    for (const auto& [path, height] : now) {
      ASSERT_TRUE(expected.count(path)) << path;
      EXPECT_NEAR(height, expected.at(path), 0.01f) << path;
      EXPECT_GE(height, landscape.at(path) - 0.01f) << path << " reads smaller than on a landscape phone";
      EXPECT_TRUE(Inside(s.app.Find(path).Rect().WorldRect(), board)) << path << " leaves the board";
    }
  }
}

// Portrait: the map as wide as the screen, the cards' row under it with the closed board's square beside the
// cards, the two as one block in the middle of the height under the top bar; nothing overlaps.
TEST(ScreenArrangement, InPortraitTheClosedBoardSitsBesideTheCardsUnderTheMapInTheMiddleOfTheHeight) {
  for (const Size size : {Size{720, 1280}, Size{360, 640}}) {
    for (const char* map : {"Standard", "Ice-cream truck", "Zombies"}) {
      SCOPED_TRACE(Name(size) + " " + map);
      SceneApp s(Screen(size.width, size.height));
      SelectMap(s, map);
      s.app.Advance(1);
      const float k = PixelsPerUnit(s);
      const engine::Rect mapRect = World(s, kMap);
      const engine::Rect board = World(s, kBoard);
      EXPECT_NEAR(mapRect.width, static_cast<float>(size.width) - 12 * k, 1.0f) << "the map takes the width";
      float cardsLeft = 1e9f, cardsRight = -1e9f, cardsBottom = 1e9f, cardsTop = -1e9f;
      for (const auto& card : s.scene.Flow->TurnCards) {
        const engine::Rect r = card->GetObject().Rect().WorldRect();
        EXPECT_FALSE(Overlap(r, board)) << card->GetObject().Path() << " under the board";
        EXPECT_FALSE(Overlap(r, mapRect)) << card->GetObject().Path() << " over the map";
        EXPECT_LE(r.yMax(), mapRect.y + 0.5f) << "the cards lie under the map";
        cardsLeft = std::min(cardsLeft, r.x);
        cardsRight = std::max(cardsRight, r.xMax());
        cardsBottom = std::min(cardsBottom, r.y);
        cardsTop = std::max(cardsTop, r.yMax());
      }
      EXPECT_GE(board.x, cardsRight) << "the board is beside the cards";
      EXPECT_GT(board.y + board.height * 0.5f, cardsBottom) << Describe(board);
      EXPECT_LT(board.y + board.height * 0.5f, cardsTop) << Describe(board);
      EXPECT_FALSE(Overlap(board, mapRect));
      EXPECT_GT(cardsRight - cardsLeft, static_cast<float>(size.width) * 0.6f)
          << "the cards are sized sensibly";
      // As much room above the block as below it.
      const float below = cardsBottom;
      const float above = World(s, kBar).y - mapRect.yMax();
      EXPECT_NEAR(above, below, 12 * k) << "above " << above << ", below " << below;
    }
  }
}

// The buttons a step shows are packed against the menu button in their order, a spacing apart, with no hole
// where a hidden one is, each at least 48 px, in both orientations; all four shown fit the same way.
TEST(ScreenArrangement, TheActionBarPacksItsShownButtonsAgainstTheMenuButtonWithoutHoles) {
  struct Flags {
    bool restart, skip, undo, validate;
  };
  const Flags cases[] = {{true, false, false, false},
                         {true, true, true, true},
                         {false, true, false, true},
                         {false, false, true, false}};
  for (const Size size : {Size{640, 360}, Size{1280, 720}, Size{720, 1280}, Size{360, 640}}) {
    SCOPED_TRACE(Name(size));
    SceneApp s(Screen(size.width, size.height));
    s.app.Advance(1);
    auto* bar = s.app.Find(kBar).GetComponent<brelvin::ActionBarController>();
    ASSERT_NE(bar, nullptr);
    const float k = PixelsPerUnit(s);
    // The bar's own order, as the layout lists its buttons.
    const std::map<std::string, bool Flags::*> flags = {{"RestartButton", &Flags::restart},
                                                        {"SkipButton", &Flags::skip},
                                                        {"UndoButton", &Flags::undo},
                                                        {"ValidateButton", &Flags::validate}};
    std::vector<std::pair<std::string, bool Flags::*>> order;
    for (std::size_t i = 0; i < bar->GetObject().ChildCount(); ++i) {
      const std::string name = bar->GetObject().Child(i).Name();
      ASSERT_TRUE(flags.count(name)) << name;
      order.emplace_back(name, flags.at(name));
    }
    ASSERT_EQ(order.size(), flags.size());
    for (std::size_t c = 0; c < std::size(cases); ++c) {
      SCOPED_TRACE("case " + std::to_string(c));
      const Flags& f = cases[c];
      // The free sheet's own flags come first: only the restart button.
      if (c > 0) {
        bar->IsRestartButtonVisible = f.restart;
        bar->IsSkipButtonVisible = f.skip;
        bar->IsUndoButtonVisible = f.undo;
        bar->IsValidateButtonVisible = f.validate;
        bar->Refresh();
        s.app.Advance(1);
      }
      std::vector<engine::Rect> shown;
      for (const auto& [name, flag] : order)
        if (f.*flag) shown.push_back(World(s, std::string(kBar) + "/" + name));
      ASSERT_FALSE(shown.empty());
      const engine::Rect menu = World(s, kMenu);
      EXPECT_NEAR(menu.x - shown.back().xMax(), 4 * k, 0.5f) << "the last button stands by the menu button";
      for (std::size_t i = 0; i < shown.size(); ++i) {
        EXPECT_GE(std::min(shown[i].width, shown[i].height), 48.0f - 0.01f);
        EXPECT_NEAR(shown[i].y, menu.y, 0.5f) << "shown buttons stand in the bar";
        if (i > 0) {
          EXPECT_NEAR(shown[i].x - shown[i - 1].xMax(), 4 * k, 0.5f) << "a hole before button " << i;
        }
      }
    }
  }
}

// Landscape: the map stands against the cards' column (the column centres its cards and the board's square)
// and the two are centred across the screen together.
TEST(ScreenArrangement, InLandscapeTheMapStandsAgainstTheCardsAndTheBlockIsCentred) {
  for (const Size size : {Size{640, 360}, Size{1280, 720}, Size{1920, 1080}, Size{2400, 1080}}) {
    SCOPED_TRACE(Name(size));
    SceneApp s(Screen(size.width, size.height));
    s.app.Advance(1);
    const float k = PixelsPerUnit(s);
    const engine::Rect map = World(s, kMap);
    const engine::Rect column = World(s, "Canvas/SafeArea/Cards");
    float right = column.xMax();
    for (const auto& card : s.scene.Flow->TurnCards)
      right = std::max(right, card->GetObject().Rect().WorldRect().xMax());
    const engine::Rect board = World(s, kBoard);
    right = std::max(right, board.xMax());
    EXPECT_NEAR(column.x - map.xMax(), 4 * k, 0.5f) << "a gap between the map and the cards' column";
    const float leftGap = map.x, rightGap = static_cast<float>(size.width) - right;
    EXPECT_NEAR(leftGap, rightGap, 14 * k) << "left " << leftGap << ", right " << rightGap;
  }
}

// The board keeps to its places when the window turns or is resized, closed and open alike, and is never
// left where the last layout had it.
TEST(ScreenArrangement, TheScoreBoardFollowsItsPlacesWhenTheScreenIsResizedClosedAndOpen) {
  SceneApp s(Screen(1280, 720));
  s.app.Advance(1);
  auto expectClosedBesideTheCards = [&](const std::string& at) {
    const engine::Rect board = World(s, kBoard);
    const engine::Rect place = World(s, "Canvas/SafeArea/ScoreBoardPlace");
    EXPECT_NEAR(board.x, place.x, 0.5f) << at;
    EXPECT_NEAR(board.y, place.y, 0.5f) << at;
    EXPECT_NEAR(board.width, place.width, 0.5f) << at;
    for (const auto& card : s.scene.Flow->TurnCards)
      EXPECT_FALSE(Overlap(card->GetObject().Rect().WorldRect(), board))
          << at << " " << card->GetObject().Path();
  };
  auto expectOpenInside = [&](const std::string& at, Size size) {
    const engine::Rect board = World(s, kBoard);
    const engine::Rect screen{0, 0, static_cast<float>(size.width), static_cast<float>(size.height)};
    EXPECT_TRUE(Inside(board, screen)) << at << " " << Describe(board);
    EXPECT_FALSE(Overlap(board, World(s, kMenu))) << at;
    for (const auto& card : s.scene.Flow->TurnCards)
      EXPECT_TRUE(Inside(card->GetObject().Rect().WorldRect(), board))
          << at << " " << card->GetObject().Path();
  };
  expectClosedBesideTheCards("1280x720");
  s.app.Platform().SetScreenSize({720, 1280});
  s.app.Advance(0.1);
  expectClosedBesideTheCards("turned to 720x1280");
  OpenBoard(s);
  expectOpenInside("open at 720x1280", {720, 1280});
  s.app.Platform().SetScreenSize({1920, 1080});
  s.app.Advance(0.1);
  expectOpenInside("open, turned to 1920x1080", {1920, 1080});
  s.app.Back();
  s.app.Advance(1);
  expectClosedBesideTheCards("closed at 1920x1080");
}

}  // namespace
