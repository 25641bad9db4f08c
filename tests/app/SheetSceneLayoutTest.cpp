/*
 * Measures the assembled screen and checks that the sheet's parts stay in their places and off one
 * another. `ImageRect` gives an object's rectangle with the origin at the top left, `FromDesign`
 * brings the map's frame or name plate into the same space, and `Inside` and `Overlap` compare the
 * two. After each `Select` the clock advances, so that the new map is laid out before anything is
 * measured. The last test stays in world coordinates and asks the event system what lies on top of
 * each turn card.
 */
#include "engine/AppContext.h"
#include "engine/scene/Object.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutPass.h"
#include "game/flow/GameStateController.h"
#include "game/flow/TurnCardController.h"
#include "game/sheet/ExtensionSelectorController.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "tests/app/SheetSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// What the map draws and the player writes in must not sit under one another, on any map or screen.
namespace {

using namespace sheet_scene_test;

// The map art's frame and its title band's name plate, in the map's design units (x right, y up, origin at
// the centre of a 1400 x 700 map), as the backgrounds in assets/Sprites/Maps draw them.
constexpr float kMapHalfWidth = 700, kMapHalfHeight = 350, kFrame = 14;
// The plate is 460 units wide and 44 high. Its top at 329 stays below the frame's inner edge at
// 350 - 14 = 336.
constexpr float kPlateLeft = -230, kPlateRight = 230, kPlateBottom = 285, kPlateTop = 329;

// Two rectangles overlap when, on both axes, each begins before the other ends. The comparisons
// are strict, so neighbours that only share an edge, such as 0 to 10 and 10 to 20, do not overlap.
bool Overlap(const engine::Rect& a, const engine::Rect& b) {
  return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

// Edges may coincide, so a rectangle lies inside itself. There is no tolerance: a part that sticks
// out by a fraction of a pixel fails.
bool Inside(const engine::Rect& inner, const engine::Rect& outer) {
  return inner.x >= outer.x && inner.xMax() <= outer.xMax() && inner.y >= outer.y &&
         inner.yMax() <= outer.yMax();
}

// Gives the position and then the size, not two corners: a part at (10, 20) that is 30 wide and 40
// high ends in `30.000000x40.000000`.
std::string Describe(const engine::Rect& r) {
  return "[" + std::to_string(r.x) + ", " + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height) + "]";
}

// One screen size in pixels.
struct Screens {
  int width, height;
};
// Three sizes of 16:9, an upright 9:16 and a wider 20:9, so the layout is tried in different
// shapes as well as at different scales.
constexpr Screens kScreens[] = {{1280, 720}, {1920, 1080}, {720, 1280}, {2400, 1080}, {640, 360}};

// A rectangle of the map's design units in image coordinates.
engine::Rect FromDesign(const engine::Rect& map, float left, float bottom, float right, float top) {
  // `k` is pixels per design unit. It comes from the width alone and also scales the heights, so
  // the map must keep its 2:1 shape. Design y grows upwards, which is why the top edge gives the
  // image's y. For a map 700 pixels wide at (100, 50), `k` is 0.5 and the name plate lands at x
  // 335, y 60.5, 230 wide and 22 high.
  const float k = map.width / (2 * kMapHalfWidth);
  return {map.x + (left + kMapHalfWidth) * k, map.y + (kMapHalfHeight - top) * k, (right - left) * k,
          (top - bottom) * k};
}

// Everything the player writes in or reads on the sheet: houses, fences, boards and their boxes, park trees.
std::vector<std::string> SheetParts(SceneApp& s) {
  // Collects paths, not rectangles, so a caller measures each part as it stands at that moment.
  std::vector<std::string> parts;
  const int houses[] = {10, 11, 12};
  for (int street = 0; street < 3; ++street) {
    for (int house = 0; house < houses[street]; ++house) parts.push_back(HousePath(street, house));
    const std::string fences = std::string(kMap) + "/Streets/Street " + std::to_string(street) + "/Fences";
    for (const auto& fence : s.app.Find(fences).Children()) parts.push_back(fences + "/" + fence->Name());
  }
  const std::string boards = std::string(kMap) + "/Boards";
  // Boards that are inactive on the current map are left out, since they take up no room on the
  // sheet.
  for (const auto& board : s.app.Find(boards).Children())
    if (board->ActiveInHierarchy()) parts.push_back(boards + "/" + board->Name());
  for (int street = 0; street < 3; ++street) {
    const std::string track = std::string(kMap) + "/Parks/Parks " + std::to_string(street);
    // Keeps the trees and leaves out the track's other children, such as its `Value`.
    for (const auto& tree : s.app.Find(track).Children())
      if (tree->Name().rfind("Park ", 0) == 0) parts.push_back(track + "/" + tree->Name());
  }
  return parts;
}

TEST(SheetSceneLayout, TheClosedPlanStackCoversNothingOnTheSheetAndOpensInsideTheScreen) {
  for (const Screens& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    SceneApp s(Screen(screen.width, screen.height));
    const std::string stack = std::string(kMap) + "/Plan Cards";
    std::vector<std::string> cards;
    for (const auto& card : s.app.Find(stack).Children()) cards.push_back(stack + "/" + card->Name());
    ASSERT_EQ(cards.size(), 3u);
    const engine::Rect map = s.ImageRect(kMap);
    // The map without its frame: -686 to 686 across and -336 to 336 upwards in design units.
    const engine::Rect paper = FromDesign(map, -kMapHalfWidth + kFrame, -kMapHalfHeight + kFrame,
                                          kMapHalfWidth - kFrame, kMapHalfHeight - kFrame);
    const auto parts = SheetParts(s);
    for (const std::string& card : cards) {
      const engine::Rect r = s.ImageRect(card);
      EXPECT_TRUE(Inside(r, paper)) << card << " " << Describe(r) << " leaves the map's paper "
                                    << Describe(paper);
      for (const std::string& part : parts)
        EXPECT_FALSE(Overlap(r, s.ImageRect(part))) << card << " covers " << part;
    }

    // A press still opens the cards side by side, whole and on screen, and another closes them again.
    s.app.Click(cards.back());
    s.app.Advance(1);
    const engine::Rect whole{0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)};
    std::vector<engine::Rect> open;
    for (const std::string& card : cards) {
      open.push_back(s.ImageRect(card));
      EXPECT_TRUE(Inside(open.back(), whole)) << card << " opened at " << Describe(open.back());
      EXPECT_GT(open.back().width, s.ImageRect(HousePath(0, 0)).width) << card << " opens large";
    }
    // Compares neighbours only, which is enough for cards in one row in the order of the list. The
    // message counts from 1: `i` = 1 reports cards 1 and 2.
    for (std::size_t i = 1; i < open.size(); ++i)
      EXPECT_FALSE(Overlap(open[i - 1], open[i])) << "opened cards " << i << " and " << i + 1 << " overlap";
    s.app.Click(cards.front());
    s.app.Advance(1);
    for (const std::string& card : cards)
      EXPECT_TRUE(Inside(s.ImageRect(card), paper)) << card << " closes back into its place";
  }
}

TEST(SheetSceneLayout, ParkTracksAndTheirValuesStayClearOfTheFrameAndTheHousesOnEveryMap) {
  SceneApp s(Screen(1280, 720));
  const auto& maps = s.scene.Configuration->MapConfigurations;
  for (std::size_t m = 0; m < maps.size(); ++m) {
    SCOPED_TRACE(maps[m]->Name);
    // One scene goes through the maps in turn, so anything a former map left out of place is
    // measured too.
    s.scene.MapList->Select(static_cast<int>(m));
    s.app.Advance(0.5);
    const engine::Rect map = s.ImageRect(kMap);
    // A little paper between the value and the frame, so the number reads as the sheet's own.
    const engine::Rect paper = FromDesign(map, -kMapHalfWidth + kFrame + 4, -kMapHalfHeight + kFrame,
                                          kMapHalfWidth - kFrame - 4, kMapHalfHeight - kFrame);
    const int houses[] = {10, 11, 12};
    for (int street = 0; street < 3; ++street) {
      const std::string track = std::string(kMap) + "/Parks/Parks " + std::to_string(street);
      const engine::Rect value = s.ImageRect(track + "/Value");
      EXPECT_TRUE(Inside(value, paper)) << track << " value " << Describe(value) << " in " << Describe(paper);
      // Index 9, 10 or 11, the end house of the street and the only one the trees are compared
      // with here.
      const engine::Rect lastHouse = s.ImageRect(HousePath(street, houses[street] - 1));
      for (const auto& tree : s.app.Find(track).Children()) {
        if (tree->Name().rfind("Park ", 0) == 0) {
          EXPECT_FALSE(Overlap(s.ImageRect(track + "/" + tree->Name()), lastHouse))
              << track << " " << tree->Name();
        }
      }
    }
  }
}

TEST(SheetSceneLayout, EveryBoardAndItsBoxesStayOnThePaperInsideTheFrameOnEveryMap) {
  SceneApp s(Screen(1280, 720));
  const auto& maps = s.scene.Configuration->MapConfigurations;
  const std::string boards = std::string(kMap) + "/Boards";
  for (std::size_t m = 0; m < maps.size(); ++m) {
    SCOPED_TRACE(maps[m]->Name);
    s.scene.MapList->Select(static_cast<int>(m));
    s.app.Advance(0.5);
    const engine::Rect map = s.ImageRect(kMap);
    const engine::Rect paper = FromDesign(map, -kMapHalfWidth + kFrame, -kMapHalfHeight + kFrame,
                                          kMapHalfWidth - kFrame, kMapHalfHeight - kFrame);
    for (const auto& board : s.app.Find(boards).Children()) {
      if (!board->ActiveInHierarchy()) continue;
      const std::string path = boards + "/" + board->Name();
      const engine::Rect r = s.ImageRect(path);
      EXPECT_TRUE(Inside(r, paper)) << path << " " << Describe(r) << " in " << Describe(paper);
      // Only the board's direct children are measured, and against the paper: a part may reach
      // beyond its board as long as it stays within the frame.
      for (const auto& part : board->Children()) {
        if (!part->ActiveInHierarchy()) continue;
        const engine::Rect p = s.ImageRect(path + "/" + part->Name());
        EXPECT_TRUE(Inside(p, paper)) << path << "/" << part->Name() << " " << Describe(p);
      }
    }
  }
}

TEST(SheetSceneLayout, EachVariantsMarksSitInsideTheirBoardWithoutCoveringOneAnother) {
  struct Case {
    const char* map;
    const char* board;
    // These groups hang under `Variant Views` and not under the board, so moving the board does
    // not by itself carry the marks along.
    std::vector<const char*> groups;
  };
  const Case cases[] = {
      {"Egg hunt", "Eggs Board", {"Egg Bands"}},
      {"Doomsday", "Bunkers Board", {"Bunker Capacity"}},
      {"Zombies", "Bullets Board", {"Bullet Views"}},
      {"Halloween", "Tricks Board", {"Trick Bonuses", "Treats Scores"}},
  };
  SceneApp s(Screen(1280, 720));
  const auto& maps = s.scene.Configuration->MapConfigurations;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.map);
    // Stays -1 when no map has the name, and the assertion below then stops the test before
    // `Select` gets a bad index.
    int index = -1;
    for (std::size_t m = 0; m < maps.size(); ++m)
      if (maps[m]->Name == c.map) index = static_cast<int>(m);
    ASSERT_GE(index, 0);
    s.scene.MapList->Select(index);
    s.app.Advance(0.5);
    const engine::Rect board = s.ImageRect(std::string(kMap) + "/Boards/" + c.board);
    // The marks of all the case's groups go into one list, so Halloween's bonuses are also
    // compared with its treats scores.
    std::vector<std::pair<std::string, engine::Rect>> marks;
    for (const char* group : c.groups) {
      const std::string path = std::string(kMap) + "/Variant Views/" + group;
      for (const auto& mark : s.app.Find(path).Children())
        marks.emplace_back(path + "/" + mark->Name(), s.ImageRect(path + "/" + mark->Name()));
    }
    // With no marks the loops below would check nothing and the case would pass.
    ASSERT_FALSE(marks.empty());
    for (std::size_t i = 0; i < marks.size(); ++i) {
      EXPECT_TRUE(Inside(marks[i].second, board)) << marks[i].first << " " << Describe(marks[i].second)
                                                  << " leaves " << c.board << " " << Describe(board);
      // Starting at `i + 1` takes each pair once and never compares a mark with itself, which
      // would count as an overlap. Four marks make six comparisons.
      for (std::size_t k = i + 1; k < marks.size(); ++k)
        EXPECT_FALSE(Overlap(marks[i].second, marks[k].second))
            << marks[i].first << " covers " << marks[k].first;
    }
  }
}

TEST(SheetSceneLayout, TheCityTitleSitsOnTheNamePlateOfEveryMap) {
  SceneApp s(Screen(1280, 720));
  const auto& maps = s.scene.Configuration->MapConfigurations;
  const std::string title = std::string(kMap) + "/City Title";
  for (std::size_t m = 0; m < maps.size(); ++m) {
    SCOPED_TRACE(maps[m]->Name);
    s.scene.MapList->Select(static_cast<int>(m));
    s.app.Advance(0.5);
    const engine::Rect map = s.ImageRect(kMap);
    const engine::Rect plate = FromDesign(map, kPlateLeft, kPlateBottom, kPlateRight, kPlateTop);
    const engine::Rect r = s.ImageRect(title);
    EXPECT_TRUE(Inside(r, plate)) << Describe(r) << " on the plate " << Describe(plate);
    // Large enough to read: most of the plate's height.
    EXPECT_GT(r.height, plate.height * 0.7f) << Describe(r);
    // In design units the title must be wider than 368 of the plate's 460 and, by the check above,
    // higher than 30.8 of its 44.
    EXPECT_GT(r.width, plate.width * 0.8f) << Describe(r);
  }
}

}  // namespace

// A card is pressed anywhere on its face: nothing else on the screen (the closed score board above all,
// which one map lifted over the bottom card) lies over it, on any map or screen.
TEST(SheetSceneLayout, NothingCoversAnyPartOfATurnCardOnEveryMapAndScreen) {
  for (const Screens& screen : kScreens) {
    SCOPED_TRACE(std::to_string(screen.width) + "x" + std::to_string(screen.height));
    SceneApp s(Screen(screen.width, screen.height));
    const auto& maps = s.scene.Configuration->MapConfigurations;
    for (std::size_t m = 0; m < maps.size(); ++m) {
      SCOPED_TRACE(maps[m]->Name);
      s.scene.MapList->Select(static_cast<int>(m));
      s.app.Advance(1);
      // `ImageRect` runs a frame before it measures. The rectangles here are read directly, so the
      // layout is brought up to date first.
      engine::LayoutPass::Run(s.app.Scene());
      for (const auto& ref : s.scene.Flow->TurnCards) {
        const engine::Object& card = ref->GetObject();
        // Kept in world coordinates, without the flip to image space, because the points go
        // straight to `Raycast`.
        const engine::Rect r = card.Rect().WorldRect();
        // The centre and a point a tenth of the way in from each corner. A card 100 wide and 200
        // high at the origin is tried at (50, 100), (10, 20), (90, 20), (10, 180) and (90, 180).
        for (const engine::Vec2 at : {r.center(), engine::Vec2{r.x + r.width * 0.1f, r.y + r.height * 0.1f},
                                      engine::Vec2{r.xMax() - r.width * 0.1f, r.y + r.height * 0.1f},
                                      engine::Vec2{r.x + r.width * 0.1f, r.yMax() - r.height * 0.1f},
                                      engine::Vec2{r.xMax() - r.width * 0.1f, r.yMax() - r.height * 0.1f}}) {
          engine::Object* hit = s.app.Context().CurrentEventSystem()->Raycast(at);
          // A hit on a descendant counts as the card itself, since its own parts lie on its face.
          // Hitting nothing fails too, because the card could not be pressed there.
          EXPECT_TRUE(hit && (hit == &card || hit->IsDescendantOf(card)))
              << card.Path() << " at " << at.x << "," << at.y << " is covered by "
              << (hit ? hit->Path() : "nothing");
        }
      }
    }
  }
}
