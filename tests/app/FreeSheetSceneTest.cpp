// The free score sheet on the assembled screen, driven by presses and drags as a player makes them.
#include "core/interaction/AddOrRemoveEditionPanelController.h"
#include "core/interaction/CheckableImageController.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/PointerLocker.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/interaction/SelectorController.h"
#include "core/interaction/SelectorOptionController.h"
#include "engine/AppContext.h"
#include "game/flow/FreeScoreSheetGameStep.h"
#include "game/flow/GameStateController.h"
#include "game/flow/HouseNumber.h"
#include "game/flow/RailController.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"

#include <gtest/gtest.h>

namespace {

using namespace sheet_scene_test;

brelvin::LocationModel& HouseOf(brelvin::SheetScene& scene, int street, int house) {
  return *scene.Player->Locations->Rows[static_cast<std::size_t>(street)]->GetLocation(house);
}

brelvin::RailController* OpenRailOf(brelvin::SheetScene& scene) {
  for (const auto& child : scene.MapSelectorPanel->Children())
    if (!child->IsDestroying())
      if (auto* rail = child->GetComponent<brelvin::RailController>()) return rail;
  return nullptr;
}

std::size_t OpenPanels(brelvin::SheetScene& scene) {
  std::size_t n = 0;
  for (engine::Object* parent : {scene.MapSelectorPanel, scene.ScoreSelectorPanel})
    for (const auto& child : parent->Children()) n += child->IsDestroying() ? 0 : 1;
  return n;
}

struct FreeSheet : SceneApp {
  explicit FreeSheet(testing_support::HeadlessApp::Options options = Screen(1280, 720))
      : SceneApp(std::move(options)) {
    app.Advance(0.6);
  }
  brelvin::LocationModel& House(int street, int house) { return HouseOf(scene, street, house); }
  brelvin::RailController* Rail() { return OpenRailOf(scene); }
  std::string StripPath() { return Rail()->GetObject().Path() + "/Strip"; }
  brelvin::RailController* Open(int street, int house) {
    app.Click(HousePath(street, house));
    app.Advance(0.4);
    return Rail();
  }
  float EntryWidth() {
    for (const auto& child : Rail()->ScrollContent->Children())
      if (child->ActiveSelf() && !child->IsDestroying()) return child->Rect().WorldRect().width;
    return 0;
  }
  // A slow drag of the strip, `entries` entries to the left (positive) or right.
  void DragStrip(int entries) {
    const float width = EntryWidth();
    app.Drag(StripPath(), {-width * static_cast<float>(entries), 0}, std::max(1, std::abs(entries) * 14));
    app.Advance(0.4);
  }
  // Writes `number` by presses: open the rail, drag the number to the middle, tap it until the rail closes.
  void Write(int street, int house, int number) {
    ASSERT_NE(Open(street, house), nullptr) << street << "-" << house;
    const auto& items = Rail()->Items();
    const auto found = std::find(items.begin(), items.end(), brelvin::HouseNumber(number, false, false));
    ASSERT_NE(found, items.end()) << number << " at " << street << "-" << house;
    const int target = static_cast<int>(found - items.begin());
    if (target != Rail()->SelectedIndex()) DragStrip(target - Rail()->SelectedIndex());
    for (int taps = 0; taps < 2 && Rail(); ++taps) {
      app.Click(StripPath());
      app.Advance(0.15);
    }
    app.Advance(0.3);
    ASSERT_EQ(House(street, house).StreetNumber(), number);
    ASSERT_EQ(Rail(), nullptr);
  }
  bool Locked() { return brelvin::PointerLocker::Instance(app.Context()).IsLocked(); }
};

TEST(FreeSheetScene, APressOpensTheRailBesideTheHouseAndADragWritesTheNumberIntoThePicture) {
  FreeSheet s;
  ASSERT_NE(dynamic_cast<brelvin::FreeScoreSheetGameStep*>(s.scene.Flow->CurrentStep()), nullptr);
  // A house of the bottom street: the rail opens above it, clear of it.
  ASSERT_NE(s.Open(2, 4), nullptr);
  const engine::Rect house = s.app.Find(HousePath(2, 4)).Rect().WorldRect();
  const engine::Rect rail = s.Rail()->Rect().WorldRect();
  EXPECT_GE(rail.y, house.y + house.height - 1) << "beside the house, not on it";
  const int start = s.Rail()->SelectedIndex();
  const int seven = 7 - s.Rail()->Items().front().Number;
  s.DragStrip(seven - start);
  EXPECT_EQ(s.House(2, 4).StreetNumber(), 7);
  EXPECT_FALSE(s.Locked());
  const auto picture = s.app.Render();
  s.app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("free-sheet-rail-open.png"));
  EXPECT_GT(CountNear(picture, s.ImageRect(HousePath(2, 4)), kPen), 40) << "the 7 in the pen's colour";
  EXPECT_EQ(CountNear(picture, s.ImageRect(HousePath(2, 6)), kPen), 0);
  // A tap on the 7 shown closes the rail.
  s.app.Click(s.StripPath());
  s.app.Advance(0.4);
  EXPECT_EQ(s.Rail(), nullptr);
  EXPECT_EQ(s.House(2, 4).StreetNumber(), 7);

  // A house of the top street: clear of it too, and on the screen.
  ASSERT_NE(s.Open(0, 4), nullptr);
  const engine::Rect top = s.app.Find(HousePath(0, 4)).Rect().WorldRect();
  const engine::Rect upper = s.Rail()->Rect().WorldRect();
  EXPECT_TRUE(upper.y >= top.y + top.height - 1 || upper.y + upper.height <= top.y + 1);
  EXPECT_LE(upper.y + upper.height, 720.5f);
}

TEST(FreeSheetScene, AFencePressDrawsItAndTheStreetsEstatesFollowAfterAFifthOfASecond) {
  FreeSheet s;
  s.Write(1, 0, 3);
  s.Write(1, 1, 4);
  s.app.Click(FencePath(1, 1));
  s.app.Advance(0.4);
  auto* selector = [&]() -> brelvin::SelectorController* {
    for (const auto& child : s.scene.MapSelectorPanel->Children())
      if (!child->IsDestroying())
        if (auto* c = child->GetComponent<brelvin::SelectorController>()) return c;
    return nullptr;
  }();
  ASSERT_NE(selector, nullptr);
  s.app.Click(selector->Options[1]->GetObject().Path());
  EXPECT_TRUE(s.House(1, 1).Fence()->IsSet());
  EXPECT_FALSE(s.House(1, 0).HousingEstatePart()->CanSelect());
  s.app.Advance(0.25);
  EXPECT_TRUE(s.House(1, 0).HousingEstatePart()->CanSelect())
      << "3 4 is an estate once the street has settled";
}

TEST(FreeSheetScene, TheBackgroundClosesTheRail) {
  FreeSheet s;
  ASSERT_NE(s.Open(2, 4), nullptr);
  const engine::Rect background = s.scene.Background->Rect().WorldRect();
  s.app.PressAt({background.x + 3, background.y + 3});
  s.app.ReleaseAt({background.x + 3, background.y + 3});
  s.app.Advance(0.5);
  EXPECT_EQ(OpenPanels(s.scene), 0u);
  EXPECT_FALSE(s.scene.MapSelectionIndicator->GetObject().ActiveSelf());
}

TEST(FreeSheetScene, AWholeStandardSheetFilledByPressesComesBackDrawnIdenticallyAfterARestart) {
  TempDir dir;
  std::string before;
  {
    FreeSheet first(Screen(1280, 720, "en", dir.Path()));
    for (int street = 0; street < 3; ++street)
      for (int house = 0;
           house <
           static_cast<int>(
               first.scene.Player->Locations->Rows[static_cast<std::size_t>(street)]->Locations.Count());
           ++house) {
        first.Write(street, house, street + house + 1);
        if (::testing::Test::HasFatalFailure()) return;
      }
    first.app.Advance(1.0);
    before = first.app.Render().EncodePng();
    first.app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("free-sheet-whole-first.png"));
    first.app.Quit();
  }
  FreeSheet next(Screen(1280, 720, "en", dir.Path()));
  next.app.Advance(1.0);
  EXPECT_EQ(next.House(2, 11).StreetNumber(), 14);
  next.app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("free-sheet-whole-next.png"));
  EXPECT_EQ(next.app.Render().EncodePng(), before) << "every mark where it was";
}

}  // namespace

namespace {

template <typename C>
C* PanelOf(brelvin::SheetScene& scene) {
  for (engine::Object* parent : {scene.MapSelectorPanel, scene.ScoreSelectorPanel})
    for (const auto& child : parent->Children())
      if (!child->IsDestroying())
        if (auto* c = child->GetComponent<C>()) return c;
  return nullptr;
}

// The view of the first box of `boxes` below `board`.
brelvin::CheckableImageController* BoxView(engine::Object& board, const brelvin::CheckableModelArray& boxes) {
  for (auto* view : board.GetComponentsInChildren<brelvin::CheckableImageController>(false))
    for (const brelvin::CheckableModel* box : boxes)
      if (view->Model() == box) return view;
  return nullptr;
}

TEST(FreeSheetScene, TheTempAgencyAndRefusalBoxesOnTheScreenAnswerTheirPresses) {
  FreeSheet s;
  auto* refusals = s.scene.Flow->RefusalBoard.Get();
  auto* agency = s.scene.Flow->TempAgencyBoard.Get();
  ASSERT_NE(refusals, nullptr);
  ASSERT_NE(agency, nullptr);
  brelvin::RefusalModel& refusal = *refusals->Model();
  auto* refusalBox = BoxView(refusals->GetObject(), refusal.RefusalChecks);
  ASSERT_NE(refusalBox, nullptr);
  const int before = refusal.RefusalCount();
  s.app.Click(refusalBox->GetObject().Path());
  s.app.Advance(0.4);
  auto* plusMinus = PanelOf<brelvin::AddOrRemoveEditionPanelController>(s.scene);
  ASSERT_NE(plusMinus, nullptr);
  s.app.Click(plusMinus->GetObject().Path() + "/Add");
  EXPECT_EQ(refusal.RefusalCount(), before + 1);

  brelvin::TempAgencyModel& temps = *agency->Model();
  auto* scoreBox = BoxView(agency->GetObject(), temps.ScoreChecks->ScoreChecks);
  ASSERT_NE(scoreBox, nullptr);
  s.app.Click(scoreBox->GetObject().Path());
  s.app.Advance(0.4);
  auto* scores = PanelOf<brelvin::SelectorController>(s.scene);
  ASSERT_NE(scores, nullptr);
  s.app.Click(scores->Options[2]->GetObject().Path());
  EXPECT_EQ(temps.ScoreChecks->SelectedIndex(), 2);
}

}  // namespace
