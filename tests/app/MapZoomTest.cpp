// The map's zoom on a small phone: zoomed in, every pressable element of every map is a fingertip large and
// a press at its middle reaches it; a drag pans without pressing, clamped so the map leaves no gap and
// clipped to its area; the back key, a new screen size, a restart and a map switch go back to fit.
#include "app/MapZoomController.h"
#include "app/ScreenLayoutController.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/PopupController.h"
#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/interaction/SelectorController.h"
#include "engine/AppContext.h"
#include "engine/render/SceneRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/flow/EffectType.h"
#include "game/flow/GameStateController.h"
#include "game/flow/RailController.h"
#include "game/flow/RealEstateSelectionGameStep.h"
#include "game/flow/TurnCardController.h"
#include "game/scoring/PlansCardController.h"
#include "game/scoring/RealEstateBoardController.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/MapType.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

using sheet_scene_test::HousePath;
using sheet_scene_test::SceneApp;
using sheet_scene_test::Screen;
using sheet_scene_test::TempDir;

constexpr const char* kZoomButton = "Canvas/SafeArea/ZoomButton";
constexpr const char* kArea = "Canvas/SafeArea/MapArea";

float Units(SceneApp& s) {
  return s.scene.Canvas->GetComponent<engine::Canvas>()->ScaleFactor();
}

engine::Rect Area(SceneApp& s) {
  return s.app.Find(kArea).Rect().WorldRect();
}

bool Inside(engine::Rect outer, engine::Rect inner, float slack = 0.5f) {
  return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.xMax() <= outer.xMax() + slack &&
         inner.yMax() <= outer.yMax() + slack;
}

engine::Object* Reached(SceneApp& s, engine::Vec2 at) {
  for (engine::Object* o = s.app.Context().CurrentEventSystem()->Raycast(at); o; o = o->Parent())
    if (auto* item = o->GetComponent<brelvin::SelectableItem>(); item && item->IsActiveAndEnabled()) return o;
  return nullptr;
}

bool InPlanStack(const engine::Object& o) {
  for (const engine::Object* p = &o; p; p = p->Parent())
    if (p->Name() == "Plan Cards") return true;
  return false;
}

// Brings a point of the map to the middle of the area (as far as the clamp lets it).
void Centre(SceneApp& s, engine::Vec2 world) {
  s.scene.Zoom->PanBy((Area(s).center() - world) * (1.0f / Units(s)));
  s.app.Frame();
}

// A point of `r` where a press hits the paper behind the map: no element there.
engine::Vec2 PaperIn(SceneApp& s, engine::Rect r) {
  s.app.Frame();
  for (float y = r.y + 2; y < r.yMax(); y += 3)
    for (float x = r.x + 2; x < r.xMax(); x += 3)
      if (s.app.Context().CurrentEventSystem()->Raycast({x, y}) == &s.scene.Background->GetObject())
        return {x, y};
  ADD_FAILURE() << "no paper in the map's area";
  return {};
}

void ZoomIn(SceneApp& s) {
  s.app.Click(kZoomButton);
  s.app.Advance(0.3);
}

int OpenPanels(SceneApp& s) {
  int n = 0;
  for (const auto& child : s.scene.MapSelectorPanel->Children())
    if (child->ActiveSelf() && !child->IsDestroying()) ++n;
  return n;
}

TEST(MapZoom, OnASmallPhoneEveryElementOfEveryMapIsAFingertipOnceZoomedAndItsMiddleReachesIt) {
  SceneApp s(Screen(640, 360));
  s.app.Advance(0.6);
  brelvin::MapZoomController& zoom = *s.scene.Zoom;
  ASSERT_TRUE(s.app.Find(kZoomButton).ActiveInHierarchy()) << "the fitted map draws small elements";
  for (std::size_t m = 0; m < s.scene.Configuration->MapConfigurations.size(); ++m) {
    s.scene.Configuration->SetSelectedIndex(static_cast<int>(m));
    s.app.Advance(0.3);
    const std::string map(ToString(s.scene.Configuration->SelectedMap()->Type()));
    EXPECT_FALSE(zoom.IsZoomed()) << map << ": a map switch shows the whole map";
    ZoomIn(s);
    ASSERT_TRUE(zoom.IsZoomed()) << map;
    EXPECT_GT(zoom.ZoomInFactor(), 1.5f) << map;
    std::size_t walked = 0;
    for (brelvin::SelectableItem* item :
         s.scene.Map->GetComponentsInChildren<brelvin::SelectableItem>(false)) {
      engine::Object& element = item->GetObject();
      if (!item->IsActiveAndEnabled() || InPlanStack(element)) continue;
      Centre(s, element.Rect().WorldRect().center());
      const engine::Rect drawn = element.Rect().WorldRect();
      const float side = std::min(drawn.width, drawn.height) / Units(s);
      EXPECT_GE(side, 24 - 0.01f) << map << ": " << element.Path();
      ASSERT_TRUE(Area(s).Contains(drawn.center())) << map << ": " << element.Path() << " cannot be shown";
      EXPECT_EQ(Reached(s, drawn.center()), &element) << map << ": " << element.Path();
      ++walked;
    }
    EXPECT_GT(walked, 33u + 30u + 33u) << map;
    s.app.Back();  // zooms out: no popup yet
    s.app.Advance(0.3);
    EXPECT_FALSE(zoom.IsZoomed()) << map;
  }
}

TEST(MapZoom, ATapOnAZoomedHouseOpensTheRailOnScreenNextToItAndADragPansWithoutPressing) {
  SceneApp s(Screen(640, 360));
  s.app.Advance(0.6);
  brelvin::MapZoomController& zoom = *s.scene.Zoom;
  // The element pressed last is where the zoom goes.
  const std::string house = HousePath(1, 5);
  s.app.Click(house);
  s.app.Advance(0.5);
  s.app.Back();  // the rail closes on a press elsewhere; the back key with no popup would ask to quit
  s.app.Advance(0.5);
  if (s.scene.Popup->IsOpen()) {
    s.app.Back();
    s.app.Advance(0.5);
  }
  s.scene.Flow->ResetSelection(true);
  s.app.Advance(0.5);
  ZoomIn(s);
  ASSERT_TRUE(zoom.IsZoomed());
  const engine::Rect area = Area(s);
  const engine::Rect h = s.app.Find(house).Rect().WorldRect();
  EXPECT_LE(std::abs(h.center().x - area.center().x), 1.0f) << "zoomed onto the house pressed last";

  // A drag from the house pans and presses nothing.
  brelvin::LocationModel* model = s.scene.Houses[1][5]->Model();
  const engine::Vec2 before = zoom.Offset();
  s.app.DragFromTo(h.center(), h.center() + engine::Vec2{-120, 30});
  s.app.Advance(0.5);
  EXPECT_NEAR(zoom.Offset().x - before.x, -120 / Units(s), 0.5f);
  EXPECT_EQ(OpenPanels(s), 0) << "a pan opened a panel";
  EXPECT_TRUE(s.scene.MapSelectionIndicator->IsClosed()) << "a pan selected an element";
  EXPECT_EQ(model->StreetNumber(), -1);

  // A tap on the zoomed house opens its rail, on screen, next to the house.
  s.app.Click(house);
  s.app.Advance(0.6);
  ASSERT_EQ(OpenPanels(s), 1);
  auto* rail = s.scene.MapSelectorPanel->GetComponentInChildren<brelvin::RailController>(false);
  ASSERT_NE(rail, nullptr);
  const engine::Rect r = rail->GetObject().Rect().WorldRect();
  const engine::Rect hz = s.app.Find(house).Rect().WorldRect();
  const auto screen = s.app.Platform().GetScreenSize();
  EXPECT_TRUE(Inside({0, 0, static_cast<float>(screen.width), static_cast<float>(screen.height)}, r));
  EXPECT_LE(std::abs(r.center().x - hz.center().x), r.width / 2) << "the rail is not at the house";
  EXPECT_TRUE(r.y >= hz.yMax() - 1 || r.yMax() <= hz.y + 1) << "the rail covers the house";
  // The selection frame stands on the house, and follows it when the map moves.
  s.app.Advance(0.5);
  auto frame = [&] { return s.scene.MapSelectionIndicator->Rect().Position(); };
  EXPECT_NEAR(frame().x, hz.center().x, 1.0f);
  zoom.PanBy({30, 0});
  s.app.Frame();
  EXPECT_NEAR(frame().x, s.app.Find(house).Rect().WorldRect().center().x, 1.0f);
}

// A rail opened on a pool house, wherever the house stands on the screen (zoomed and panned, or fitted, in
// both orientations): the strip and its pool selector are whole on the screen and clear of the house.
TEST(MapZoom, ARailKeepsItsPoolSelectorOnScreenAndOffItsHouseAtEveryHeight) {
  struct Case {
    int width, height;
    bool zoomed;
  };
  for (const Case c :
       {Case{640, 360, true}, Case{1280, 720, true}, Case{360, 640, true}, Case{720, 1280, true},
        Case{640, 360, false}, Case{360, 640, false}, Case{1920, 1080, false}}) {
    SceneApp s(Screen(c.width, c.height));
    s.app.Advance(0.6);
    const engine::Rect screen{0, 0, static_cast<float>(c.width), static_cast<float>(c.height)};
    int opened = 0;
    for (int index = 0; index < static_cast<int>(s.scene.Houses[0].size()); ++index) {
      if (!s.scene.Houses[0][static_cast<std::size_t>(index)]->Model()->HasPool()) continue;
      const std::string house = HousePath(0, index);
      for (float height = 0.1f; height < 0.95f; height += 0.05f) {
        const std::string at = std::to_string(c.width) + "x" + std::to_string(c.height) +
                               (c.zoomed ? " zoomed, " : " fitted, ") + house + " at " +
                               std::to_string(height) + " of the height";
        SCOPED_TRACE(at);
        if (c.zoomed) {
          if (!s.scene.Zoom->IsZoomed()) ZoomIn(s);
          ASSERT_TRUE(s.scene.Zoom->IsZoomed());
          const engine::Vec2 now = s.app.Find(house).Rect().WorldRect().center();
          s.scene.Zoom->PanBy(engine::Vec2{Area(s).center().x - now.x, height * screen.height - now.y} *
                              (1.0f / Units(s)));
          s.app.Frame();
        } else if (height > 0.1f) {
          break;  // fitted, the house stands where it stands
        }
        const engine::Rect h = s.app.Find(house).Rect().WorldRect();
        if (!Inside(Area(s), h)) continue;  // panned past what the clamp allows: another height shows it
        s.app.Click(house);
        s.app.Advance(0.6);
        auto* rail = s.scene.MapSelectorPanel->GetComponentInChildren<brelvin::RailController>(false);
        ASSERT_NE(rail, nullptr);
        ASSERT_NE(rail->PoolSelector.Get(), nullptr);
        ASSERT_TRUE(rail->PoolSelector->GetObject().ActiveInHierarchy()) << "a pool house shows its selector";
        ++opened;
        const engine::Rect strip = rail->GetObject().Rect().WorldRect();
        const engine::Rect pool = rail->PoolSelector->GetObject().Rect().WorldRect();
        // Where the screen leaves room for the two on one side of the house, they stand there; where it
        // leaves room on neither side, they are held on the screen, over the house's edge.
        const float need = std::max(strip.yMax(), pool.yMax()) - std::min(strip.y, pool.y);
        const bool room = std::max(screen.yMax() - h.yMax(), h.y) >= need + 1;
        for (const auto& [name, r] : {std::pair{"the strip", strip}, std::pair{"the pool selector", pool}}) {
          EXPECT_TRUE(Inside(screen, r)) << name << " " << r.x << "," << r.y << " " << r.width << "x"
                                         << r.height << " leaves the screen";
          if (room) {
            EXPECT_TRUE(r.y >= h.yMax() - 1 || r.yMax() <= h.y + 1) << name << " covers the house";
          }
        }
        s.scene.Flow->ResetSelection(true);
        s.app.Advance(0.6);
        ASSERT_EQ(OpenPanels(s), 0);
      }
    }
    EXPECT_GT(opened, 2);
  }
}

TEST(MapZoom, PanIsClampedAndTheZoomedMapDrawsNothingOutsideItsAreaEvenRedrawnInParts) {
  SceneApp s(Screen(640, 360));
  s.app.Advance(0.6);
  brelvin::MapZoomController& zoom = *s.scene.Zoom;
  const engine::Rect area = Area(s);
  const engine::Rect fitted = s.scene.Map->Rect().WorldRect();
  engine::render::Bitmap fit = s.app.Render();
  ZoomIn(s);
  for (const engine::Vec2 push : {engine::Vec2{5000, 0}, engine::Vec2{-5000, 0}, engine::Vec2{0, 5000},
                                  engine::Vec2{0, -5000}, engine::Vec2{3000, 3000}}) {
    zoom.PanBy(push);
    s.app.Frame();
    const engine::Rect map = s.scene.Map->Rect().WorldRect();
    EXPECT_TRUE(Inside(map, area)) << "a gap after a pan by " << push.x << "," << push.y;
    // Whatever the map drew outside its area (the bars, the cards, the board) is as fitted, in the frame
    // the loop kept (drawn in parts) and in a full redraw alike.
    const engine::render::Bitmap kept = s.app.App().Renderer().ReadFrame();
    const engine::render::Bitmap full = s.app.Render();
    const engine::Rect button = s.ImageRect(kZoomButton);
    const float hgt = static_cast<float>(full.Height());
    const engine::Rect areaImage{area.x, hgt - area.yMax(), area.width, area.height};
    int differ = 0, differKept = 0;
    for (int y = 0; y < full.Height(); ++y)
      for (int x = 0; x < full.Width(); ++x) {
        const engine::Vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
        if (areaImage.Contains(p) || button.Contains(p)) continue;
        // The paper right around the fitted map's edge may be antialiased differently.
        if (!(full.Pixel(x, y) == fit.Pixel(x, y))) ++differ;
        if (!(kept.Pixel(x, y) == full.Pixel(x, y))) ++differKept;
      }
    EXPECT_EQ(differ, 0) << "the zoomed map drew outside its area";
    EXPECT_EQ(differKept, 0) << "the kept frame differs from a full redraw";
  }
  // Fitted again, the map is where it was.
  zoom.ZoomOut(false);
  s.app.Frame();
  EXPECT_EQ(s.scene.Map->Rect().WorldRect(), fitted);
  // At rest, nothing is presented.
  s.app.Advance(0.5);
  const auto presented = s.app.App().Stats().framesPresented;
  s.app.Frames(3);
  EXPECT_EQ(s.app.App().Stats().framesPresented, presented);
}

// Zoomed, a guided turn goes as fitted: the card, a tap on a house brought into view, the validation.
TEST(MapZoom, AGuidedTurnPlacesItsNumberOnAZoomedHouse) {
  SceneApp s(Screen(640, 360), brelvin::DefaultLayoutDir(), 7u);
  s.app.Advance(2.0);
  ZoomIn(s);
  ASSERT_TRUE(s.scene.Zoom->IsZoomed());
  brelvin::LocationModel* placed = nullptr;
  for (const auto& card : s.scene.Flow->TurnCards) {
    if (!card || !card->IsDealt()) continue;
    s.app.Click(card->GetObject().Path());
    s.app.Advance(0.5);
    for (const brelvin::LocationRowModel* street : s.scene.Player->Locations->Rows)
      for (brelvin::LocationModel* house : street->Locations)
        if (!placed && house->IsAllowed() && !house->HasStreetNumber()) placed = house;
    if (placed) break;
  }
  ASSERT_NE(placed, nullptr) << "no card of the deal fits";
  ASSERT_TRUE(s.scene.Zoom->IsZoomed()) << "the turn's start zoomed out";
  const std::string path = HousePath(placed->RowNumber(), placed->Index());
  Centre(s, s.app.Find(path).Rect().WorldRect().center());
  s.app.Click(path);
  EXPECT_TRUE(placed->IsTemporary());
  EXPECT_EQ(placed->StreetNumber(), s.scene.Flow->SelectedCardState.StreetNumber);
  s.app.Click("Canvas/SafeArea/ActionBar/ValidateButton");
  s.app.Advance(0.5);
  EXPECT_FALSE(placed->IsTemporary());
  EXPECT_TRUE(s.scene.Zoom->IsZoomed());
}

// A board that a step brings in while the map is zoomed elsewhere comes into view: here the refusal's, on a
// turn where no card fits, with the view on the far corner of the map.
TEST(MapZoom, ABoardAStepBringsInWhileZoomedComesIntoView) {
  for (const engine::ScreenSize size : {engine::ScreenSize{640, 360}, engine::ScreenSize{360, 640}}) {
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    TempDir data;
    SceneApp s(Screen(size.width, size.height, "en", data.Path()), brelvin::DefaultLayoutDir(), 5u);
    s.scene.Flow->InitialCardState = {{15, brelvin::EffectType::Surveyor},
                                      {15, brelvin::EffectType::Bis},
                                      {15, brelvin::EffectType::Landscaper}};
    s.scene.Flow->DealTurnCards();
    s.app.Advance(0.6);
    for (brelvin::LocationRowModel* street : s.scene.Player->Locations->Rows)
      street->Locations[0]->SetStreetNumber(15);
    ZoomIn(s);
    ASSERT_TRUE(s.scene.Zoom->IsZoomed());
    s.scene.Zoom->PanBy({5000, -5000});  // the map's top left corner
    s.app.Frame();
    engine::Object& board = s.scene.Flow->RefusalBoard->GetObject();
    ASSERT_FALSE(Inside(Area(s), board.Rect().WorldRect())) << "the board is in view already";

    s.app.Click(s.scene.Flow->TurnCards[0]->GetObject().Path());
    const int before = s.scene.Player->Refusal->RefusalCount();
    for (int frame = 0; frame < 600 && s.scene.Player->Refusal->RefusalCount() == before; ++frame)
      s.app.Advance(1.0 / 60);
    ASSERT_EQ(s.scene.Player->Refusal->RefusalCount(), before + 1) << "the turn was not refused";
    // Ticked while the board shows: the player sees it tick.
    EXPECT_TRUE(Inside(Area(s), board.Rect().WorldRect()))
        << "the board is out of view: " << board.Rect().WorldRect().x << "," << board.Rect().WorldRect().y;
    EXPECT_TRUE(s.scene.Zoom->IsZoomed())
        << "a board that fits the zoomed view is panned to, not zoomed out of";
  }
}

// The real-estate agent's board, which the player presses during the step: brought into view at the step's
// start, and again when a press beside it shows it once more after the view moved away.
TEST(MapZoom, TheRealEstateBoardComesIntoViewWhenItsStepStartsZoomedAndWhenItShowsAgain) {
  TempDir data;
  SceneApp s(Screen(640, 360, "en", data.Path()), brelvin::DefaultLayoutDir(), 5u);
  s.scene.Flow->InitialCardState = {{5, brelvin::EffectType::RealEstateAgent},
                                    {9, brelvin::EffectType::Surveyor},
                                    {11, brelvin::EffectType::Bis}};
  s.scene.Flow->DealTurnCards();
  s.app.Advance(0.6);
  ZoomIn(s);
  ASSERT_TRUE(s.scene.Zoom->IsZoomed());
  s.app.Click(s.scene.Flow->TurnCards[0]->GetObject().Path());
  s.app.Advance(0.5);
  brelvin::LocationModel* placed = nullptr;
  for (const brelvin::LocationRowModel* street : s.scene.Player->Locations->Rows)
    for (brelvin::LocationModel* house : street->Locations)
      if (!placed && house->IsAllowed() && !house->HasStreetNumber() && house->RowNumber() == 0)
        placed = house;
  ASSERT_NE(placed, nullptr);
  const std::string path = HousePath(placed->RowNumber(), placed->Index());
  Centre(s, s.app.Find(path).Rect().WorldRect().center());
  s.app.Click(path);
  s.app.Advance(0.3);
  engine::Object& board = s.scene.Flow->RealEstateBoard->GetObject();
  ASSERT_FALSE(Inside(Area(s), board.Rect().WorldRect())) << "the board is in view already";
  s.app.Click("Canvas/SafeArea/ActionBar/ValidateButton");
  s.app.Advance(0.6);
  ASSERT_NE(dynamic_cast<brelvin::RealEstateSelectionGameStep*>(s.scene.Flow->CurrentStep()), nullptr);
  EXPECT_TRUE(Inside(Area(s), board.Rect().WorldRect())) << "out of view at the step's start";

  // Zoomed in again (a board too large for the zoomed view shows fitted) and moved to the map's far corner,
  // a press on the sheet hides the board and the next one shows it again, in view.
  if (!s.scene.Zoom->IsZoomed()) ZoomIn(s);
  ASSERT_TRUE(s.scene.Zoom->IsZoomed());
  s.scene.Zoom->PanBy({5000, -5000});
  s.app.Frame();
  ASSERT_FALSE(Inside(Area(s), board.Rect().WorldRect()));
  auto& step = *dynamic_cast<brelvin::RealEstateSelectionGameStep*>(s.scene.Flow->CurrentStep());
  step.OnOverlayPressed();
  s.app.Advance(0.4);
  step.OnOverlayPressed();
  s.app.Advance(0.4);
  EXPECT_TRUE(Inside(Area(s), board.Rect().WorldRect())) << "out of view when shown again";
}

// What cannot be shown whole at the zoom goes back to fit; what is in view already moves nothing.
TEST(MapZoom, BringingIntoViewWhatIsLargerThanTheViewGoesBackToFitAndWhatIsShownStays) {
  SceneApp s(Screen(640, 360));
  s.app.Advance(0.6);
  brelvin::MapZoomController& zoom = *s.scene.Zoom;
  ZoomIn(s);
  ASSERT_TRUE(zoom.IsZoomed());
  Centre(s, s.app.Find(HousePath(1, 5)).Rect().WorldRect().center());
  const engine::Rect house = s.app.Find(HousePath(1, 5)).Rect().WorldRect();
  ASSERT_TRUE(Inside(Area(s), house));
  const engine::Vec2 before = zoom.Offset();
  zoom.BringIntoView(house);
  s.app.Advance(0.3);
  EXPECT_TRUE(zoom.IsZoomed());
  EXPECT_EQ(zoom.Offset(), before) << "a shown element moved the view";
  zoom.BringIntoView(s.scene.Map->Rect().WorldRect());
  s.app.Advance(0.3);
  EXPECT_FALSE(zoom.IsZoomed()) << "the whole map cannot show zoomed";
  EXPECT_TRUE(Inside(Area(s), s.scene.Map->Rect().WorldRect()));
}

TEST(MapZoom, BackKeyAnswersThePopupThenClosesTheBoardThenZoomsOutThenAsksToQuit) {
  SceneApp s(Screen(640, 360));
  s.app.Advance(0.6);
  brelvin::MapZoomController& zoom = *s.scene.Zoom;
  ZoomIn(s);
  (void)s.scene.Flow->RestartGame();  // asks first
  s.app.Advance(0.5);
  ASSERT_TRUE(s.scene.Popup->IsOpen());
  s.app.Back();
  s.app.Advance(0.5);
  EXPECT_FALSE(s.scene.Popup->IsOpen());
  EXPECT_TRUE(zoom.IsZoomed()) << "the back key answered the popup and zoomed out too";
  s.app.Back();
  s.app.Advance(0.5);
  EXPECT_FALSE(zoom.IsZoomed());
  EXPECT_FALSE(s.scene.Popup->IsOpen()) << "asked to quit before zooming out";
  s.app.Back();
  s.app.Advance(0.5);
  EXPECT_TRUE(s.scene.Popup->IsOpen()) << "fitted, the back key asks to quit";
}

TEST(MapZoom, ANewScreenSizeAndARestartGoBackToFit) {
  SceneApp s(Screen(640, 360));
  s.app.Advance(0.6);
  brelvin::MapZoomController& zoom = *s.scene.Zoom;
  ZoomIn(s);
  s.app.Platform().SetScreenSize({360, 640});
  s.app.Advance(0.3);
  EXPECT_FALSE(zoom.IsZoomed());
  EXPECT_FLOAT_EQ(s.scene.Map->Rect().LocalScale().x, s.scene.Screen->MapScale());
  EXPECT_TRUE(s.app.Find(kZoomButton).ActiveInHierarchy()) << "portrait draws the map even smaller";
  // The button covers nothing of the top bar.
  const engine::Rect b = s.app.Find(kZoomButton).Rect().WorldRect();
  for (const char* other :
       {"Canvas/SafeArea/ActionBar", "Canvas/SafeArea/Instruction", "Canvas/SafeArea/Menu"}) {
    const engine::Rect o = s.app.Find(other).Rect().WorldRect();
    EXPECT_TRUE(b.xMax() <= o.x + 0.5f || o.xMax() <= b.x + 0.5f || b.yMax() <= o.y + 0.5f ||
                o.yMax() <= b.y + 0.5f)
        << "the zoom button covers " << other;
  }
  ZoomIn(s);
  EXPECT_TRUE(zoom.IsZoomed());
  (void)s.scene.Flow->RestartGame();
  s.app.Advance(0.5);
  s.scene.Popup->SetOk();
  s.app.Advance(1.0);
  EXPECT_FALSE(zoom.IsZoomed());
}

// The zoom button takes its room from the instruction line: every step's line still fits it on a phone.
TEST(MapZoom, EveryStepInstructionStillFitsBesideTheZoomButton) {
  for (const char* language : {"en", "fr"}) {
    SceneApp s(Screen(640, 360, language));
    s.app.Advance(0.3);
    auto* text = s.scene.Instruction->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    nlohmann::json table;
    std::ifstream(std::filesystem::path(BRELVIN_ASSETS_DIR) / "Localization" /
                  (std::string("strings.") + language + ".json")) >>
        table;
    int steps = 0;
    for (const auto& item : table.at("items")) {
      const std::string key = item.at("key");
      if (key.rfind("step_", 0) != 0) continue;
      ++steps;
      const std::string line = item.at("value");
      const engine::Vec2 size = s.scene.Instruction->Rect().Size();
      const engine::Vec2 need = text->Measure(line, text->FontSize(), text->Bold(), size.x);
      EXPECT_LE(need.y, size.y + 0.5f) << language << " " << key << ": \"" << line << "\"";
    }
    EXPECT_GT(steps, 5) << language;
  }
}

TEST(MapZoom, CtrlAndTheWheelZoomAroundThePointerAndADoubleTapOnThePaperZoomsInAndOut) {
  SceneApp s(Screen(640, 360));
  s.app.Advance(0.6);
  brelvin::MapZoomController& zoom = *s.scene.Zoom;
  const engine::Vec2 at = Area(s).center() + engine::Vec2{100, 20};
  // Without Ctrl and fitted, the wheel is not the zoom's.
  s.app.Platform().Wheel(at, {0, 1});
  s.app.Frame();
  EXPECT_FALSE(zoom.IsZoomed());
  s.app.Platform().KeyDown(engine::Key::Control);
  for (int i = 0; i < 20; ++i) s.app.Platform().Wheel(at, {0, 1});
  s.app.Frame();
  s.app.Platform().KeyUp(engine::Key::Control);
  s.app.Frame();
  EXPECT_FLOAT_EQ(zoom.CurrentZoom(), zoom.ZoomInFactor()) << "the wheel stops at the zoom-in factor";
  // Without Ctrl it pans.
  const engine::Vec2 before = zoom.Offset();
  s.app.Platform().Wheel(at, {0, -1});
  s.app.Frame();
  EXPECT_NE(zoom.Offset().y, before.y);

  // A double click on the paper (no element under it) zooms out, and in again.
  zoom.ZoomOut(false);
  s.app.Frame();
  const engine::Vec2 paper = PaperIn(s, s.scene.Map->Rect().WorldRect());
  s.app.PressAt(paper);
  s.app.ReleaseAt(paper);
  s.app.PressAt(paper);
  s.app.ReleaseAt(paper);
  s.app.Advance(0.3);
  EXPECT_TRUE(zoom.IsZoomed());
  s.app.Advance(0.5);
  const engine::Vec2 paperZoomed = PaperIn(s, Area(s));
  s.app.PressAt(paperZoomed);
  s.app.ReleaseAt(paperZoomed);
  s.app.PressAt(paperZoomed);
  s.app.ReleaseAt(paperZoomed);
  s.app.Advance(0.3);
  EXPECT_FALSE(zoom.IsZoomed());
}

TEST(MapZoom, TwoFingersPinchTheMapInWithoutPressingAnything) {
  SceneApp s(Screen(640, 360));
  s.app.Advance(0.6);
  brelvin::MapZoomController& zoom = *s.scene.Zoom;
  const engine::Vec2 c = s.app.CenterOf(HousePath(0, 3));
  s.app.Platform().TouchDown(0, c + engine::Vec2{-10, 0});
  s.app.Frame();
  s.app.Platform().TouchDown(1, c + engine::Vec2{10, 0});
  s.app.Frame();
  for (int i = 1; i <= 10; ++i) {
    s.app.Platform().TouchMove(0, c + engine::Vec2{-10.0f - 6.0f * static_cast<float>(i), 0});
    s.app.Platform().TouchMove(1, c + engine::Vec2{10.0f + 6.0f * static_cast<float>(i), 0});
    s.app.Frame();
  }
  s.app.Platform().TouchUp(0, c + engine::Vec2{-70, 0});
  s.app.Platform().TouchUp(1, c + engine::Vec2{70, 0});
  s.app.Advance(0.5);
  EXPECT_GT(zoom.CurrentZoom(), 1.5f);
  EXPECT_EQ(s.scene.Houses[0][3]->Model()->StreetNumber(), -1);
}

TEST(MapZoom, OpeningThePlanCardsShowsTheWholeSheet) {
  SceneApp s(Screen(640, 360));
  s.app.Advance(0.6);
  ZoomIn(s);
  ASSERT_TRUE(s.scene.Zoom->IsZoomed());
  auto* plans = s.scene.Map->GetComponentInChildren<brelvin::PlansCardController>(true);
  ASSERT_NE(plans, nullptr);
  plans->TryOpen();
  s.app.Advance(1.5);
  EXPECT_FALSE(s.scene.Zoom->IsZoomed());
  EXPECT_FLOAT_EQ(s.scene.Zoom->CurrentZoom(), 1.0f);
}

// With a layout asking for less than the fitted map already draws, nothing is small: no button, no zoom.
TEST(MapZoom, TheButtonIsAbsentWhereNothingIsSmall) {
  TempDir dir;
  for (const auto& entry : std::filesystem::directory_iterator(brelvin::DefaultLayoutDir()))
    std::filesystem::copy(entry.path(), dir.Path() / entry.path().filename());
  nlohmann::ordered_json layout;
  {
    std::ifstream in(dir.Path() / "scene.json");
    in >> layout;
  }
  layout["zoom"]["minimumSide"] = 4;
  {
    std::ofstream out(dir.Path() / "scene.json");
    out << layout.dump(2);
  }
  SceneApp s(Screen(1920, 1080), dir.Path());
  s.app.Advance(0.6);
  EXPECT_FALSE(s.app.Find(kZoomButton).ActiveSelf());
  EXPECT_FLOAT_EQ(s.scene.Zoom->ZoomInFactor(), 1.0f);
  s.scene.Zoom->Toggle();
  s.app.Advance(0.3);
  EXPECT_FALSE(s.scene.Zoom->IsZoomed());
}

}  // namespace
