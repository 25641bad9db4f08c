/*
 * Runs the whole sheet scene headless and checks what a player would see on it. A test builds an
 * app for a window size, a language and sometimes a save directory, then changes it through its
 * models, by clicks on object paths or by resizing the window. Frames have to run before the
 * result is read, because layout, panel movement and drawing follow the change. The checks then
 * compare components with their models, world rectangles with one another, or rendered pixels with
 * a colour. An app belongs to its test, or to one turn of a loop, so cases don't inherit each
 * other's state.
 */
#include "app/ScreenLayoutController.h"
#include "core/interaction/CheckableImageController.h"
#include "core/interaction/HelpController.h"
#include "core/interaction/MenuController.h"
#include "core/interaction/PopupController.h"
#include "core/interaction/PopupModel.h"
#include "core/localization/LocalizationManager.h"
#include "core/models/CheckableModel.h"
#include "engine/resources/Resources.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/Text.h"
#include "game/sheet/ExtensionSelectorController.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/HousingEstatePartController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace {

using namespace sheet_scene_test;
using brelvin::LocationModel;
using brelvin::MapType;

// The indexes go on without a check here, and a negative one would turn into a huge std::size_t,
// so callers must name a house that exists. The reference points into the scene's own player
// model: writing through it changes what the scene shows, and it must not outlive the app.
LocationModel& House(const brelvin::SheetScene& s, int street, int index) {
  return *s.Player->Locations->Rows[static_cast<std::size_t>(street)]
              ->Locations[static_cast<std::size_t>(index)];
}

// Walks the model street by street and looks up the matching view by its path, so a view wired to
// a neighbour's model fails at that house. The counts are asserted first because the loops index
// the scene's table with the model's indexes.
TEST(SheetScene, EveryHouseFenceAndEstateViewShowsItsOwnModelLeftToRight) {
  SceneApp s;
  const auto& rows = s.scene.Player->Locations->Rows;
  ASSERT_EQ(s.scene.Houses.size(), rows.Count());
  for (std::size_t r = 0; r < rows.Count(); ++r) {
    const auto& street = *rows[r];
    ASSERT_EQ(s.scene.Houses[r].size(), street.Locations.Count()) << "street " << r;
    // Starts far left of any real position so that the first house of a street passes; from then
    // on each centre must lie strictly right of the one before.
    float lastX = -1e9f;
    for (std::size_t i = 0; i < street.Locations.Count(); ++i) {
      const int ri = static_cast<int>(r), ii = static_cast<int>(i);
      engine::Object& houseObject = s.app.Find(HousePath(ri, ii));
      auto* view = houseObject.GetComponent<brelvin::LocationController>();
      ASSERT_NE(view, nullptr);
      // The component found by path and the one in the scene's table must be the same object,
      // since other tests reach houses through either.
      EXPECT_EQ(view, s.scene.Houses[r][i]);
      EXPECT_EQ(view->Model(), street.Locations[i]) << "street " << r << " house " << i;
      const float x = houseObject.Rect().WorldRect().center().x;
      EXPECT_GT(x, lastX) << "houses read left to right";
      lastX = x;
      // Fence i is looked up for a house that has a right-hand neighbour, so a street of 10 houses
      // gives 9 fence checks, for indexes 0 to 8.
      if (i + 1 < street.Locations.Count()) {
        auto* fence = s.app.Find(FencePath(ri, ii)).GetComponent<brelvin::FenceController>();
        ASSERT_NE(fence, nullptr);
        EXPECT_EQ(fence->Model(), street.Locations[i]->Fence());
        EXPECT_GT(fence->GetObject().Rect().WorldRect().center().x, x) << "a house's fence is on its right";
      }
      auto* part = s.app
                       .Find(std::string(kMap) + "/Streets/Street " + std::to_string(r) + "/Estates/House " +
                             std::to_string(i))
                       .GetComponent<brelvin::HousingEstatePartController>();
      ASSERT_NE(part, nullptr);
      EXPECT_EQ(part->Model(), street.Locations[i]->HousingEstatePart());
    }
  }
  // Read last, so the log covers building the scene as well as the lookups above.
  EXPECT_TRUE(s.app.Log().Texts(engine::LogLevel::Warning).empty());
  EXPECT_TRUE(s.app.Log().Texts(engine::LogLevel::Error).empty());
}

TEST(SheetScene, ASheetSavedByOneRunIsDrawnByTheNext) {
  // Declared before both apps, so it is destroyed after them and the directory outlasts the run
  // that writes and the run that reads.
  TempDir dir;
  {
    // The inner block ends this app before the next one is built on the same directory, so the two
    // runs share nothing but what was saved there.
    SceneApp first(Screen(1280, 720, "en", dir.Path()));
    House(first.scene, 0, 0).SetStreetNumber(3);
    House(first.scene, 1, 4).SetStreetNumber(8);
    House(first.scene, 1, 4).Fence()->SetIsSet(true);
    // Writing a pool on a house without one would make the later pixel check meaningless, so the
    // test stops here if the layout changes.
    ASSERT_TRUE(House(first.scene, 0, 2).HasPool());
    House(first.scene, 0, 2).SetStreetNumber(5);
    House(first.scene, 0, 2).SetIsPoolValid(true);
    first.app.Frame();
    first.app.Quit();
  }
  // Nothing is written on this second app's models by the test, so the pen marks found below come
  // from the saved sheet.
  SceneApp next(Screen(1280, 720, "en", dir.Path()));
  next.app.Advance(0.5);
  const auto picture = next.app.Render();
  next.app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("saved-sheet-drawn.png"));
  // Counts against the single picture taken above, within the rectangle the object covers in that
  // image. Zero therefore means no pixel near the pen's colour inside that rectangle, whatever
  // lies around it.
  auto pen = [&](const std::string& path) { return CountNear(picture, next.ImageRect(path), kPen); };
  // The written numbers are in the pen's colour in their houses, and nowhere near an empty house.
  EXPECT_GT(pen(HousePath(0, 0)), 60);
  EXPECT_GT(pen(HousePath(1, 4)), 60);
  EXPECT_EQ(pen(HousePath(0, 1)), 0);
  EXPECT_EQ(pen(HousePath(2, 11)), 0);
  // The drawn fence on the right of the 8, and no other.
  EXPECT_GT(pen(FencePath(1, 4)), 20);
  EXPECT_EQ(pen(FencePath(1, 3)), 0);
  // The built pool: its spot, in the house's bottom-right corner, is filled; another pool spot is not.
  auto poolCorner = [&](int street, int house) {
    // Takes the part from 55% of the width and height to the far edges. A house image of 100 by 80
    // at 0,0 gives a corner at 55,44 measuring 45 by 36, which keeps most of the written number
    // out of the count.
    engine::Rect r = next.ImageRect(HousePath(street, house));
    return engine::Rect{r.x + r.width * 0.55f, r.y + r.height * 0.55f, r.width * 0.45f, r.height * 0.45f};
  };
  // The comparison house must have a pool spot too; without one, the zero expected below would say
  // nothing about unbuilt pools.
  ASSERT_TRUE(House(next.scene, 0, 6).HasPool());
  EXPECT_GT(CountNear(picture, poolCorner(0, 2), kPen), 15);
  EXPECT_EQ(CountNear(picture, poolCorner(0, 6), kPen), 0);
}

TEST(SheetScene, WrittenNumbersAreDrawnInTheHandAndTheInterfaceInTheSans) {
  SceneApp s(Screen(1280, 720));
  House(s.scene, 0, 0).SetStreetNumber(4);
  s.app.Advance(0.5);
  // Goes through the texts held by the house controllers, so an unassigned one stops the test with
  // the house's path instead of being passed over.
  for (const auto& street : s.scene.Houses)
    for (const auto* house : street)
      for (const engine::Text* text : {house->StreetNumberText.Get(), house->BunkerCapacity.Get(),
                                       house->CollectedEggsCountText.Get()}) {
        ASSERT_NE(text, nullptr) << house->GetObject().Path();
        EXPECT_EQ(text->Font(), engine::TextFont::Hand) << text->GetObject().Path();
      }
  // What is in the pen's colour is written, in the hand; everything else is printed, in the sans.
  const engine::Color pen = s.scene.Houses[0][0]->StreetNumberText->GetColor();
  int written = 0;
  for (engine::Text* text : s.app.Scene().FindObjectsOfType<engine::Text>(true)) {
    const engine::Color c = text->GetColor();
    // Alpha is left out of the comparison, so a faded text in the pen's colour still counts as
    // written.
    const bool inPen = c.r == pen.r && c.g == pen.g && c.b == pen.b;
    written += inPen;
    // Works in both directions: a written text in the sans fails, and so does a printed text in
    // the hand.
    EXPECT_EQ(text->Font(), inPen ? engine::TextFont::Hand : engine::TextFont::Ui)
        << text->GetObject().Path();
  }
  EXPECT_GT(written, 33) << "every house number at least";

  // The face reaches the pixels: the same 4 in the interface's face draws differently.
  engine::Text& number = *s.scene.Houses[0][0]->StreetNumberText;
  // Measured once and used for both pictures, so the same pixels are compared before and after the
  // font changes.
  const engine::Rect cell = s.ImageRect(HousePath(0, 0));
  const auto hand = s.app.Render();
  // The font may change only after the first picture is taken, and a frame must run before the
  // second one, or both pictures could show the same face.
  number.SetFont(engine::TextFont::Ui);
  s.app.Frame();
  const auto sans = s.app.Render();
  int differing = 0;
  for (int y = static_cast<int>(cell.y); y < static_cast<int>(cell.yMax()); ++y)
    for (int x = static_cast<int>(cell.x); x < static_cast<int>(cell.xMax()); ++x) {
      const auto a = hand.Pixel(x, y), b = sans.Pixel(x, y);
      // Adds up the differences of the three channels, so slight shading is ignored: 30, 20 and 10
      // make 60 and don't count, while 30, 20 and 11 do. The byte channels are promoted to int
      // before the subtraction, so a negative difference is handled by abs.
      if (std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 60) ++differing;
    }
  EXPECT_GT(differing, 40) << "the hand and the sans drew the same 4";
  EXPECT_GT(CountNear(hand, cell, kPen), 60) << "the hand's 4 is in the pen's colour";
}

// Hides the value of each shown locked box in turn and looks at what remains beneath it, since the
// value's own dark pixels would otherwise be mistaken for the lock.
TEST(SheetScene, ALockedBoxLeavesItsPrintedValueClear) {
  SceneApp s(Screen(1280, 720));
  s.app.Advance(0.5);
  int locked = 0;
  for (brelvin::CheckableImageController* box :
       s.app.Scene().FindObjectsOfType<brelvin::CheckableImageController>()) {
    const auto* model = box->Model();
    // Passes over boxes without a model, unlocked, not shown or without a text; there is nothing
    // to measure on them.
    if (!model || !model->CheckableValue().IsLocked || !box->IsActiveAndEnabled() || !box->Text) continue;
    ++locked;
    const std::string path = box->GetObject().Path();
    ASSERT_FALSE(box->Text->GetText().empty()) << path << " shows its value";
    // Without its value, the middle of the box, where the value is written, holds nothing dark.
    box->Text->GetObject().SetActive(false);
    s.app.Frame();
    const engine::Rect r = s.ImageRect(path);
    // The middle leaves out a fifth of the width on either side, 35% of the height at the top and
    // 25% at the bottom. A box of 50 by 40 at 0,0 gives 10,14 with a size of 30 by 16.
    const engine::Rect middle{r.x + r.width * 0.2f, r.y + r.height * 0.35f, r.width * 0.6f, r.height * 0.4f};
    const auto picture = s.app.Render();
    int dark = 0;
    for (int y = static_cast<int>(middle.y); y < static_cast<int>(middle.yMax()); ++y)
      for (int x = static_cast<int>(middle.x); x < static_cast<int>(middle.xMax()); ++x) {
        const auto p = picture.Pixel(x, y);
        // Dark means an average channel below 170: 170,170,170 adds up to 510 and passes, while
        // 160,170,170 adds up to 500 and counts.
        if (p.r + p.g + p.b < 3 * 170) ++dark;
      }
    EXPECT_EQ(dark, 0) << path << ": the lock is drawn where the value is";
    // Puts the value back so the scene is whole again for the next box; that box's own frame
    // brings the change to the screen.
    box->Text->GetObject().SetActive(true);
  }
  // Guards against a loop that skipped its boxes and so proved nothing.
  EXPECT_GE(locked, 6) << "every ladder ends on a locked box";
}

// Nothing of a map's own is drawn over its printed frame: the marks, arrows and trucks stay on the paper.
TEST(SheetScene, NoMarkOfAnyMapIsDrawnOverTheFrame) {
  SceneApp s(Screen(1280, 720));
  s.app.Advance(0.5);
  engine::Object& map = s.app.Find(kMap);
  const std::string background = map.Path() + "/Background";
  // The printed frame is 15 of the map's 1400 units wide on every map.
  for (std::size_t m = 0; m < s.scene.Configuration->MapConfigurations.size(); ++m) {
    // Selects through the model, as the way through the menu has its own test, then lets a second
    // pass so the switch has settled before the marks are measured.
    s.scene.Configuration->TrySelect(static_cast<int>(m));
    s.app.Advance(1);
    const engine::Rect area = map.Rect().WorldRect();
    // Scales the frame to the map's size on screen: a map 700 wide has a frame of 7.5. The same
    // thickness is taken off the four sides below.
    const float frame = area.width * 15 / 1400;
    const engine::Rect paper{area.x + frame, area.y + frame, area.width - 2 * frame, area.height - 2 * frame};
    for (engine::Image* image : map.GetComponentsInChildren<engine::Image>()) {
      const std::string path = image->GetObject().Path();
      // Hidden and fully transparent images put nothing on the screen, and the background is the
      // picture that holds the frame itself.
      if (!image->IsActiveAndEnabled() || path == background || image->GetColor().a == 0) continue;
      if (path.find("/Plan Cards") != std::string::npos)
        continue;  // the plan cards lie on the sheet's corner
      const engine::Rect r = image->Rect().WorldRect();
      // Half a unit of slack absorbs rounding: with the paper starting at 7.5, a mark at 7 passes
      // and one at 6.9 fails.
      EXPECT_TRUE(r.x >= paper.x - 0.5f && r.xMax() <= paper.xMax() + 0.5f && r.y >= paper.y - 0.5f &&
                  r.yMax() <= paper.yMax() + 0.5f)
          << s.scene.Configuration->MapConfigurations[m]->GetObject().Name() << ": " << path << " at " << r.x
          << "," << r.y << " " << r.width << "x" << r.height << " outside " << paper.x << "," << paper.y
          << " " << paper.width << "x" << paper.height;
    }
  }
}

// Describes what should appear on one map. A null name means the map has no board or mark of its
// own, and the loops leave it out of the lookups.
struct MapCase {
  MapType type;
  const char* board;  // the board only this map shows, or nullptr
  const char* mark;   // the house mark only this map shows, or nullptr
};

TEST(SheetScene, ChoosingEachMapFromTheScreenSwitchesItsBackgroundBoardsMarksAndParks) {
  SceneApp s(Screen(1280, 720));
  // The order matters: entry i is compared with the scene's map configuration i, and the type
  // assertion in the loop stops the test if they drift apart.
  const MapCase cases[] = {
      {MapType::Standard, nullptr, nullptr},
      {MapType::EasterEggHunt, "Eggs Board", "Eggs"},
      {MapType::Doomsday, "Bunkers Board", "BunkerCapacity"},
      {MapType::Zombie, "Bullets Board", "Barricade"},
      {MapType::IceCreamTruck, "Ice Cream Board", "IceCreams"},
      {MapType::Halloween, "Tricks Board", "TricksOrTreats"},
      {MapType::Winter, "Garlands Board", "Garland"},
  };
  const auto& maps = s.scene.Configuration->MapConfigurations;
  // Asserted before the loop because cases is indexed by the map's index; a map added without its
  // entry here would read past the end.
  ASSERT_EQ(maps.size(), std::size(cases));
  const std::string boards = std::string(kMap) + "/Boards/";
  // Equal pixel strips collapse into one entry, so the final size equals the number of maps only
  // if no two maps look alike there.
  std::set<std::vector<std::uint8_t>> titleBands;
  for (std::size_t i = 0; i < maps.size(); ++i) {
    // The way a player goes: the menu, its map item, the map's line in the list.
    s.app.Click("Canvas/SafeArea/Menu");
    // The panel needs time to open before its item is clicked, and the same wait follows the other
    // clicks on this path.
    s.app.Advance(0.4);
    s.app.Click("Canvas/SafeArea/Panels/MenuPanel/Content/MapItem");
    s.app.Advance(0.4);
    ASSERT_TRUE(s.scene.MapList->IsOpen());
    s.app.Click("Canvas/SafeArea/Panels/MapList/Content/Items/" + maps[i]->GetObject().Name());
    s.app.Advance(0.4);
    EXPECT_FALSE(s.scene.MapList->IsOpen()) << "choosing a map closes the list";
    // Stops here when the choice failed, as the checks that follow would all be comparing the
    // wrong map.
    ASSERT_EQ(s.scene.Configuration->SelectedMap(), maps[i]);
    const MapCase& c = cases[i];
    ASSERT_EQ(maps[i]->Type(), c.type);

    auto* background = s.app.Find(std::string(kMap) + "/Background").GetComponent<engine::Image>();
    EXPECT_EQ(background->GetSprite().Path(), "Sprites/" + maps[i]->MapPath);
    EXPECT_FALSE(background->SpriteMissing()) << maps[i]->MapPath;
    // Goes over the whole table on each map, so it catches a board left on from the previous map
    // as well as one that failed to appear. On the standard map every one of them must be off.
    for (const MapCase& other : cases) {
      if (other.board) {
        EXPECT_EQ(s.app.Find(boards + other.board).ActiveSelf(), other.type == c.type)
            << other.board << " on " << maps[i]->Name;
      }
      if (other.mark) {
        // House 2 of street 1 stands in for the others; the flag read is the mark's own active
        // state.
        EXPECT_EQ(s.app.Find(HousePath(1, 2) + "/Marks/" + other.mark).ActiveSelf(), other.type == c.type)
            << other.mark << " on " << maps[i]->Name;
      }
    }
    EXPECT_EQ(s.app.Find(std::string(kMap) + "/Zombies/LeftZombies").ActiveSelf(), c.type == MapType::Zombie);
    for (std::size_t street = 0; street < 3; ++street)
      EXPECT_EQ(
          s.app.Find(std::string(kMap) + "/Parks/Parks " + std::to_string(street)).Rect().AnchoredPosition(),
          maps[i]->LandscaperPositions[street]);

    // Each map's own picture: the title band's left end (decoration only) differs from every other map's.
    const auto picture = s.app.Render();
    const engine::Rect band = s.ImageRect(std::string(kMap) + "/Background");
    std::vector<std::uint8_t> pixels;
    // Starts two pixels in from the edges, then takes the top tenth and the left quarter. A
    // background of 1000 by 500 at 0,0 gives rows 2 to 49 and columns 2 to 249.
    for (int y = static_cast<int>(band.y + 2); y < static_cast<int>(band.y + band.height * 0.1f); ++y)
      for (int x = static_cast<int>(band.x + 2); x < static_cast<int>(band.x + band.width * 0.25f); ++x) {
        const auto p = picture.Pixel(x, y);
        pixels.insert(pixels.end(), {p.r, p.g, p.b});
      }
    titleBands.insert(pixels);
    // Drops the first five characters of the map's path to name the picture. A path shorter than
    // that would make substr throw.
    s.app.RenderToPng(
        testing_support::HeadlessApp::ArtifactPath("map-" + maps[i]->MapPath.substr(5) + ".png"));
  }
  EXPECT_EQ(titleBands.size(), maps.size());

  // Choosing the map already chosen redraws everything and changes nothing on screen.
  const auto before = s.app.Render();
  // The loop ended on the last map, so this index is the one already selected.
  s.scene.MapList->Select(static_cast<int>(maps.size() - 1));
  s.app.Advance(0.5);
  const auto after = s.app.Render();
  int changed = 0;
  // Compares the full picture with no tolerance, so a single pixel that differs fails the test.
  for (int y = 0; y < before.Height(); ++y)
    for (int x = 0; x < before.Width(); ++x) changed += before.Pixel(x, y) == after.Pixel(x, y) ? 0 : 1;
  EXPECT_EQ(changed, 0);
}

// Runs a frame first so that the rectangle reflects the latest change. Each call therefore moves
// the app on by one frame, which matters where a test measures something in motion.
engine::Rect World(SceneApp& s, const std::string& path) {
  s.app.Frame();
  return s.app.Find(path).Rect().WorldRect();
}

// Takes the window from landscape to portrait, down to one pixel and to no size, then back, and
// expects the first layout again, so nothing from the degenerate sizes may stick.
TEST(SheetScene, AResizeLaysTheScreenOutAgainAtOnceEvenThroughNothing) {
  SceneApp s(Screen(1280, 720));
  const engine::Rect landscapeMap = World(s, kMap);
  const engine::Rect landscapeCards = World(s, "Canvas/SafeArea/Cards");
  EXPECT_TRUE(s.scene.Screen->IsLandscape());
  EXPECT_GE(landscapeCards.x, landscapeMap.xMax()) << "the cards are at the side in landscape";
  // Twice as wide as high: a map 1000 wide must be 500 high, give or take the small tolerance on
  // the ratio.
  EXPECT_NEAR(landscapeMap.width / landscapeMap.height, 2.0, 0.01) << "the map keeps its proportions";
  EXPECT_LE(landscapeMap.xMax(), 1280);
  EXPECT_GE(landscapeMap.y, 0);

  s.app.Platform().SetScreenSize({720, 1280});
  s.app.Frame();
  const engine::Rect portraitMap = World(s, kMap);
  const engine::Rect portraitCards = World(s, "Canvas/SafeArea/Cards");
  EXPECT_FALSE(s.scene.Screen->IsLandscape());
  EXPECT_GT(portraitMap.width, 720 * 0.95) << "the map takes the full width in portrait";
  // World y grows upwards, so being below means that the top of the cards, their yMax, is no
  // higher than the map's y. Picture rectangles, as used for the pool corner, count y downwards
  // instead.
  EXPECT_LE(portraitCards.yMax(), portraitMap.y) << "the cards are below the map in portrait";

  // A window shrunk to a pixel, and a canvas told the screen has no size at all (the platform never
  // reports one, but a minimised window's drawable may be empty).
  s.app.Platform().SetScreenSize({1, 1});
  s.app.Frames(2);
  // Runs the layout pass directly instead of a frame and checks for NaN and infinity, which a
  // division by an empty size would produce and which would then spread through the layout. The
  // scale must also stay above zero.
  auto finite = [&](const char* what) {
    engine::LayoutPass::Run(s.app.Scene());
    const engine::Rect r = s.app.Find(kMap).Rect().WorldRect();
    EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.width) && std::isfinite(r.height))
        << what;
    EXPECT_TRUE(std::isfinite(s.scene.Screen->MapScale()) && s.scene.Screen->MapScale() > 0) << what;
  };
  finite("1x1");
  // Set on the canvas itself, bypassing the platform, so the layout controller is applied by hand
  // on the next line.
  s.app.Find("Canvas").GetComponent<engine::Canvas>()->SetScreenSize({0, 0});
  s.scene.Screen->Apply();
  finite("0x0");
  (void)s.app.Render();
  s.app.Platform().SetScreenSize({1280, 720});
  s.app.Frame();
  const engine::Rect back = World(s, kMap);
  // Compared with the rectangle measured before the first resize, not with fixed numbers.
  EXPECT_NEAR(back.x, landscapeMap.x, 0.01);
  EXPECT_NEAR(back.width, landscapeMap.width, 0.01);
  EXPECT_NEAR(back.height, landscapeMap.height, 0.01);
}

// The smaller side decides whether a finger can hit the target: a house of 40 by 20 fails the
// limit of 24 despite its width.
TEST(SheetScene, OnALandscapePhoneHousesAndButtonsAreBigEnoughToPress) {
  SceneApp s(Screen(640, 360));
  for (const auto& street : s.scene.Houses)
    for (const auto* house : street) {
      const engine::Rect r = house->GetObject().Rect().WorldRect();
      EXPECT_GE(std::min(r.width, r.height), 24.0f) << house->GetObject().Path();
    }
  // The menu is opened and given time to settle so that its items are measured where the player
  // presses them.
  s.scene.Menu->Open();
  s.app.Advance(0.5);
  std::vector<std::string> buttons = {"Canvas/SafeArea/Menu"};
  for (const char* b : {"RestartButton", "UndoButton", "SkipButton", "ValidateButton"})
    buttons.push_back(std::string("Canvas/SafeArea/ActionBar/") + b);
  for (const char* b : {"MapItem", "RestartItem", "ShareItem", "HelpItem"})
    buttons.push_back(std::string("Canvas/SafeArea/Panels/MenuPanel/Content/") + b);
  for (const auto& path : buttons) {
    const engine::Rect r = World(s, path);
    // The hundredth taken off allows for float rounding on a button laid out at exactly 48.
    EXPECT_GE(std::min(r.width, r.height), 48.0f - 0.01f) << path;
    EXPECT_NE(s.app.Find(path).GetComponent<engine::Button>(), nullptr) << path;
  }
}

// Every text shown fits its rectangle: one line no wider than it, a wrapped text no taller.
void ExpectNoTextCut(SceneApp& s, const std::string& what) {
  s.app.Frame();
  for (engine::Text* text : s.app.Scene().FindObjectsOfType<engine::Text>()) {
    if (!text->IsActiveAndEnabled() || text->GetText().empty()) continue;
    const engine::Vec2 size = text->GetObject().Rect().Size();
    // A wrapped text is measured at its rectangle's width to learn the height it needs. An
    // unwrapped one is measured with a width of 0, which sets no limit, to learn the full length
    // of its line.
    const engine::Vec2 need =
        text->Measure(text->GetText(), text->FontSize(), text->Bold(), text->Wrap() ? size.x : 0);
    if (text->Wrap())
      EXPECT_LE(need.y, size.y + 0.5f)
          << what << ": " << text->GetObject().Path() << " \"" << text->GetText() << "\"";
    else
      EXPECT_LE(need.x, size.x + 0.5f)
          << what << ": " << text->GetObject().Path() << " \"" << text->GetText() << "\"";
  }
}

// Covers two languages by two orientations, four fresh apps in all, and opens the panels one after
// another, since closed ones are skipped by the text check.
TEST(SheetScene, NoTextIsCutOnAPhoneInFrenchOrEnglish) {
  for (const char* language : {"en", "fr"})
    for (const engine::ScreenSize size : {engine::ScreenSize{640, 360}, engine::ScreenSize{360, 640}}) {
      SceneApp s(Screen(size.width, size.height, language));
      const std::string at =
          std::string(language) + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
      ExpectNoTextCut(s, at + " sheet");
      s.scene.Menu->Open();
      s.app.Advance(0.5);
      ExpectNoTextCut(s, at + " menu");
      s.scene.Menu->Close();
      s.scene.MapList->Open();
      s.app.Advance(0.5);
      ExpectNoTextCut(s, at + " map list");
      s.scene.MapList->Close();
      s.scene.Help->Open();
      s.app.Advance(0.5);
      ExpectNoTextCut(s, at + " help");
      s.scene.Help->Close();
      auto question = std::make_shared<brelvin::PopupModel>();
      question->SetTitle(brelvin::LocalizationManager::Instance()->GetLocalizedValue("confirm_reset"));
      // The answer is kept until the end of this turn of the loop but not read, as the question is
      // left open and only its layout matters.
      [[maybe_unused]] auto answer = s.scene.Popup->Open(question);
      s.app.Advance(0.5);
      ExpectNoTextCut(s, at + " popup");
      // The popup's buttons lie inside its box.
      const engine::Rect box = World(s, "Canvas/SafeArea/Popup/Box");
      for (const char* button : {"Canvas/SafeArea/Popup/Box/Cancel", "Canvas/SafeArea/Popup/Box/Validate"}) {
        const engine::Rect r = World(s, button);
        EXPECT_GE(r.x, box.x) << at << " " << button;
        EXPECT_LE(r.xMax(), box.xMax()) << at << " " << button;
        // The rectangle is in scaled units, so the limit of 48 is scaled to match: at a factor of
        // 0.5 the smaller side must reach 24, less the rounding allowance.
        EXPECT_GE(std::min(r.width, r.height),
                  48.0f * s.app.Find("Canvas").GetComponent<engine::Canvas>()->ScaleFactor() - 0.01f);
      }
    }
}

// Asks through the restart button instead of opening the popup directly, so the text tested is the
// one the game really asks, at twelve combinations of language and size.
TEST(SheetScene, TheRestartQuestionCutsNoWordAtAnySizeInFrenchOrEnglish) {
  for (const char* language : {"en", "fr"})
    for (const engine::ScreenSize size :
         {engine::ScreenSize{640, 360}, engine::ScreenSize{360, 640}, engine::ScreenSize{1280, 720},
          engine::ScreenSize{1920, 1080}, engine::ScreenSize{720, 1280}, engine::ScreenSize{2400, 1080}}) {
      SceneApp s(Screen(size.width, size.height, language));
      const std::string at =
          std::string(language) + " " + std::to_string(size.width) + "x" + std::to_string(size.height);
      s.app.Click("Canvas/SafeArea/ActionBar/RestartButton");
      s.app.Advance(0.5);
      ASSERT_TRUE(s.scene.Popup->IsOpen()) << at;
      ExpectNoTextCut(s, at + " restart question");
      const engine::Rect box = World(s, "Canvas/SafeArea/Popup/Box");
      const engine::Rect cancel = World(s, "Canvas/SafeArea/Popup/Box/Cancel");
      const engine::Rect ok = World(s, "Canvas/SafeArea/Popup/Box/Validate");
      EXPECT_GE(cancel.x, box.x) << at;
      // Strictly less, so the two buttons may not touch or overlap; together with the checks
      // around it, this fixes the order box edge, cancel, validate, box edge.
      EXPECT_LT(cancel.xMax(), ok.x) << at;
      EXPECT_LE(ok.xMax(), box.xMax()) << at;
      EXPECT_FLOAT_EQ(cancel.width, ok.width) << at << ": both buttons alike";
    }
}

// A question asked on a window a few pixels wide is enlarged to stay readable there; once the window is made
// large, it is laid out for the large one, as if asked there, and not drawn hundreds of times too large.
TEST(SheetScene, AQuestionAskedOnATinyWindowFitsTheLargeWindowItIsResizedTo) {
  SceneApp tiny(Screen(3, 500));
  tiny.app.Advance(0.5);
  // Going back from the bare sheet is what raises the question here, as the assertion below
  // confirms, and it must be open before the window grows.
  tiny.app.Back();
  tiny.app.Advance(0.1);
  ASSERT_TRUE(tiny.scene.Popup->IsOpen());
  tiny.app.Platform().SetScreenSize({1080, 2400});
  tiny.app.Advance(0.5);

  // The reference: the same question asked on a window that had the large size from the start.
  SceneApp large(Screen(1080, 2400));
  large.app.Advance(0.5);
  large.app.Back();
  large.app.Advance(0.6);
  ASSERT_TRUE(large.scene.Popup->IsOpen());
  for (const char* part : {"Canvas/SafeArea/Popup/Box", "Canvas/SafeArea/Popup/Box/Cancel",
                           "Canvas/SafeArea/Popup/Box/Validate"}) {
    // Position and size must agree within one unit, so a leftover enlargement from the tiny window
    // shows up at once.
    const engine::Rect a = World(tiny, part), b = World(large, part);
    EXPECT_NEAR(a.width, b.width, 1) << part;
    EXPECT_NEAR(a.height, b.height, 1) << part;
    EXPECT_NEAR(a.x, b.x, 1) << part;
    EXPECT_NEAR(a.y, b.y, 1) << part;
  }
}

TEST(SheetScene, TheInterfaceSpeaksTheDevicesLanguageAndEnglishForAnyOther) {
  // German stands for a language the game has no texts for, so its expected strings are the
  // English ones.
  const struct {
    const char* device;
    const char* standardMap;
    const char* help;
  } cases[] = {
      {"fr", "Plan classique", "Aide"}, {"en", "Standard map", "Help"}, {"de", "Standard map", "Help"}};
  for (const auto& c : cases) {
    // A new app for each device language, since the language is given when the app is built.
    SceneApp s(Screen(1280, 720, c.device));
    // Texts of a closed panel are fetched when it first opens.
    s.scene.MapList->Open();
    s.scene.Help->Open();
    s.app.Advance(0.3);
    auto text = [&](const std::string& path) {
      return s.app.Find(path).GetComponent<engine::Text>()->GetText();
    };
    EXPECT_EQ(text("Canvas/SafeArea/Panels/MapList/Content/Items/Map Standard/Label"), c.standardMap)
        << c.device;
    EXPECT_EQ(text("Canvas/SafeArea/Panels/Help/Content/ContentRect/Title"), c.help) << c.device;
  }
}

// Goes through the page as a player does, from the menu button to the page's own close button,
// waiting after each click for the panels to move.
TEST(SheetScene, TheMenuOpensTheHelpPageWithTheVersion) {
  SceneApp s(Screen(1280, 720, "fr"));
  s.app.Click("Canvas/SafeArea/Menu");
  s.app.Advance(0.4);
  EXPECT_TRUE(s.scene.Menu->IsOpen());
  s.app.Click("Canvas/SafeArea/Panels/MenuPanel/Content/HelpItem");
  s.app.Advance(0.4);
  // Choosing an item must also close the menu, or it would stay open with the help page.
  EXPECT_FALSE(s.scene.Menu->IsOpen());
  ASSERT_TRUE(s.scene.Help->IsOpen());
  const auto* version =
      s.app.Find("Canvas/SafeArea/Panels/Help/Content/ContentRect/Version").GetComponent<engine::Text>();
  // The text is the platform's version with a v in front, so a version of 1.2 reads v1.2.
  EXPECT_EQ(version->GetText(), "v" + std::string(engine::Platform::Version()));
  const auto* body =
      s.app.Find("Canvas/SafeArea/Panels/Help/Content/ContentRect/Body").GetComponent<engine::Text>();
  // A French word in the body shows that the page's long text was fetched in the device's language
  // too.
  EXPECT_NE(body->GetText().find("maison"), std::string::npos);
  s.app.Click("Canvas/SafeArea/Panels/Help/Content/ContentRect/Close");
  s.app.Advance(0.4);
  EXPECT_FALSE(s.scene.Help->IsOpen());
}

}  // namespace
