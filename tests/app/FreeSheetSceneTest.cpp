// The free score sheet on the assembled screen, driven by presses and drags as a player makes them.
#include "core/interaction/AddOrRemoveEditionPanelController.h"
#include "core/interaction/CheckableImageController.h"
#include "core/interaction/ListSelectorController.h"
#include "core/interaction/PointerHandler.h"
#include "core/interaction/PointerLocker.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "core/interaction/SelectorController.h"
#include "core/interaction/SelectorOptionController.h"
#include "engine/AppContext.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/Text.h"
#include "game/flow/FreeScoreSheetGameStep.h"
#include "game/flow/GameStateController.h"
#include "game/flow/HouseNumber.h"
#include "game/flow/RailController.h"
#include "game/flow/TurnCardController.h"
#include "game/flow/TurnCardGroup.h"
#include "game/scoring/BulletController.h"
#include "game/scoring/BulletModel.h"
#include "game/scoring/CreamConeBonusCheckController.h"
#include "game/scoring/CreamConeBonusModel.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/scoring/LandscaperController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardController.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlanCardValue.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateTypeContoller.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/ScoreController.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/scoring/TreatsBonusCheckController.h"
#include "game/scoring/TreatsBonusesModel.h"
#include "game/scoring/TricksBonusController.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"
#include "tests/support/StandardSheet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace sheet_scene_test;

// Gives the live model, so a caller reads what the presses have just written. `street` counts from
// 0 at the top and must be a valid row.
brelvin::LocationModel& HouseOf(brelvin::SheetScene& scene, int street, int house) {
  return *scene.Player->Locations->Rows[static_cast<std::size_t>(street)]->GetLocation(house);
}

// A panel that is closing can still be a child of its parent while it is being destroyed, so such
// children are passed over. Null means that no rail is open.
brelvin::RailController* OpenRailOf(brelvin::SheetScene& scene) {
  for (const auto& child : scene.MapSelectorPanel->Children())
    if (!child->IsDestroying())
      if (auto* rail = child->GetComponent<brelvin::RailController>()) return rail;
  return nullptr;
}

// Counts over both parents, the map's and the score boards', and leaves out panels already on
// their way out, so 0 means that nothing is open even if a closed panel has not been removed yet.
std::size_t OpenPanels(brelvin::SheetScene& scene) {
  std::size_t n = 0;
  for (engine::Object* parent : {scene.MapSelectorPanel, scene.ScoreSelectorPanel})
    for (const auto& child : parent->Children()) n += child->IsDestroying() ? 0 : 1;
  return n;
}

// The assembled screen with the moves of a player on top. Rail() searches afresh on each call,
// since every opening may give another object. StripPath, EntryWidth and DragStrip use its result
// unchecked, so they need an open rail.
struct FreeSheet : SceneApp {
  explicit FreeSheet(testing_support::HeadlessApp::Options options = Screen(1280, 720))
      : SceneApp(std::move(options)) {
    // Lets the scene run for a while after start-up, so that the first press of a test meets a
    // screen at rest.
    app.Advance(0.6);
  }
  brelvin::LocationModel& House(int street, int house) { return HouseOf(scene, street, house); }
  brelvin::RailController* Rail() { return OpenRailOf(scene); }
  std::string StripPath() { return Rail()->GetObject().Path() + "/Strip"; }
  // Presses the house and gives the rail time to open. The result is null if the press opened
  // none, which callers assert on before they go further.
  brelvin::RailController* Open(int street, int house) {
    app.Click(HousePath(street, house));
    app.Advance(0.4);
    return Rail();
  }
  // Measures an entry that is really shown, because a drag is given in screen distance and the
  // width depends on the screen. Inactive or dying children are skipped; 0 means that there was no
  // entry to measure.
  float EntryWidth() {
    for (const auto& child : Rail()->ScrollContent->Children())
      if (child->ActiveSelf() && !child->IsDestroying()) return child->Rect().WorldRect().width;
    return 0;
  }
  // A slow drag of the strip, `entries` entries to the left (positive) or right.
  void DragStrip(int entries) {
    const float width = EntryWidth();
    // Moving the strip left brings later entries to the middle, hence the minus sign. The last
    // argument grows with the distance, 14 for each entry, so a long drag is no faster than a
    // short one: 3 entries give -3 widths and 42. It is at least 1 even for no movement.
    app.Drag(StripPath(), {-width * static_cast<float>(entries), 0}, std::max(1, std::abs(entries) * 14));
    app.Advance(0.4);
  }
  // Writes `number` by presses: open the rail, drag the number to the middle, tap it until the rail closes.
  void Write(int street, int house, int number) {
    Write(street, house, brelvin::HouseNumber(number, false, false));
  }
  // The same for any entry of the rail (a bis copy, say); `pool` also ticks the house's pool on the rail.
  void Write(int street, int house, brelvin::HouseNumber entry, bool pool = false) {
    const int number = entry.Number;
    // A failed ASSERT leaves this function but not the test that called it. Callers that write
    // many houses therefore check HasFatalFailure after each one.
    ASSERT_NE(Open(street, house), nullptr) << street << "-" << house;
    const auto& items = Rail()->Items();
    // Compares the whole entry and not just its number, so that a bis copy is not mistaken for the
    // plain house of the same number.
    const auto found = std::find(items.begin(), items.end(), entry);
    ASSERT_NE(found, items.end()) << number << " at " << street << "-" << house;
    const int target = static_cast<int>(found - items.begin());
    // The drag is the distance from the entry now in the middle: with 6 selected and 9 wanted the
    // strip moves 3 entries left, the other way round 3 right.
    if (target != Rail()->SelectedIndex()) DragStrip(target - Rail()->SelectedIndex());
    // The pool has to be ticked before the taps below, since its selector belongs to the rail and
    // goes away with it.
    if (pool) {
      brelvin::SelectorController* pools = Rail()->PoolSelector.Get();
      ASSERT_NE(pools, nullptr);
      ASSERT_TRUE(pools->GetObject().ActiveInHierarchy()) << "a pool spot at " << street << "-" << house;
      app.Click(pools->Options[1]->GetObject().Path());
      app.Advance(0.15);
      ASSERT_TRUE(House(street, house).IsPoolValid()) << street << "-" << house;
    }
    // After a drag the number is already written and one tap closes the rail; an entry that was in
    // the middle from the start may need a second. Rail() is asked before each tap because
    // StripPath can't be built once the rail is gone.
    for (int taps = 0; taps < 2 && Rail(); ++taps) {
      app.Click(StripPath());
      app.Advance(0.15);
    }
    app.Advance(0.3);
    // Checks the outcome here, so that a press that missed fails at its own house and not later in
    // a score or a picture. The rail must be gone too, or the next Open could return the old one.
    ASSERT_EQ(House(street, house).StreetNumber(), number);
    ASSERT_EQ(House(street, house).IsBis(), entry.IsBis);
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
  // World y grows upwards, so the rail's lower edge is compared with the top edge of the house.
  // One unit of overlap is allowed for rounding.
  EXPECT_GE(rail.y, house.y + house.height - 1) << "beside the house, not on it";
  const int start = s.Rail()->SelectedIndex();
  // Turns the number 7 into an index, which works because the entries run upwards one by one: if
  // the first is 1, the 7 is at index 6.
  const int seven = 7 - s.Rail()->Items().front().Number;
  s.DragStrip(seven - start);
  // No tap has been made yet: the drag alone writes the number. The pointer lock must also be
  // released by now, or later presses would be held back.
  EXPECT_EQ(s.House(2, 4).StreetNumber(), 7);
  EXPECT_FALSE(s.Locked());
  const auto picture = s.app.Render();
  s.app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("free-sheet-rail-open.png"));
  EXPECT_GT(CountNear(picture, s.ImageRect(HousePath(2, 4)), kPen), 40) << "the 7 in the pen's colour";
  // A house that was not touched serves as the control: it shows that the pen-coloured pixels
  // counted above come from the written 7 and not from the sheet's own drawing.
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
  // Which side the rail takes is left open here, above or below the house; it must merely not
  // cover it. The next check then keeps its upper edge within the 720 high screen, with half a
  // unit to spare.
  EXPECT_TRUE(upper.y >= top.y + top.height - 1 || upper.y + upper.height <= top.y + 1);
  EXPECT_LE(upper.y + upper.height, 720.5f);
}

TEST(FreeSheetScene, AFencePressDrawsItAndTheStreetsEstatesFollowAfterAFifthOfASecond) {
  FreeSheet s;
  s.Write(1, 0, 3);
  s.Write(1, 1, 4);
  s.app.Click(FencePath(1, 1));
  s.app.Advance(0.4);
  // Finds the open fence selector among the children of the map panel, skipping those being
  // destroyed, and runs at once so that the result can be asserted on.
  auto* selector = [&]() -> brelvin::SelectorController* {
    for (const auto& child : s.scene.MapSelectorPanel->Children())
      if (!child->IsDestroying())
        if (auto* c = child->GetComponent<brelvin::SelectorController>()) return c;
    return nullptr;
  }();
  ASSERT_NE(selector, nullptr);
  s.app.Click(selector->Options[1]->GetObject().Path());
  EXPECT_TRUE(s.House(1, 1).Fence()->IsSet());
  // Checked with no time passed since the press: the fence is set immediately, while the estate is
  // still waiting for the street to settle. The 0.25 seconds below are just longer than that fifth
  // of a second.
  EXPECT_FALSE(s.House(1, 0).HousingEstatePart()->CanSelect());
  s.app.Advance(0.25);
  EXPECT_TRUE(s.House(1, 0).HousingEstatePart()->CanSelect())
      << "3 4 is an estate once the street has settled";
}

TEST(FreeSheetScene, TheBackgroundClosesTheRail) {
  FreeSheet s;
  ASSERT_NE(s.Open(2, 4), nullptr);
  const engine::Rect background = s.scene.Background->Rect().WorldRect();
  // Presses 3 units inside the lower left corner of the background, away from the houses and the
  // open rail. Press and release are given as points so that both land on that same spot.
  s.app.PressAt({background.x + 3, background.y + 3});
  s.app.ReleaseAt({background.x + 3, background.y + 3});
  s.app.Advance(0.5);
  EXPECT_EQ(OpenPanels(s.scene), 0u);
  // Closing must also hide the mark around the selected house, not just remove the panel.
  EXPECT_FALSE(s.scene.MapSelectionIndicator->GetObject().ActiveSelf());
}

TEST(FreeSheetScene, AWholeStandardSheetFilledByPressesComesBackDrawnIdenticallyAfterARestart) {
  TempDir dir;
  std::string before;
  {
    // The block ends the first app before the second one starts on the same directory, so the
    // second can know the sheet only from what was saved.
    FreeSheet first(Screen(1280, 720, "en", dir.Path()));
    for (int street = 0; street < 3; ++street)
      for (int house = 0;
           house <
           static_cast<int>(
               first.scene.Player->Locations->Rows[static_cast<std::size_t>(street)]->Locations.Count());
           ++house) {
        // The numbers rise by one along each street, so each is still allowed when its turn comes:
        // the top street gets 1, 2, 3 and so on, the bottom one starts at 3.
        first.Write(street, house, street + house + 1);
        if (::testing::Test::HasFatalFailure()) return;
      }
    // The turn cards are dealt anew by each start: the same seed deals both runs the same faces.
    first.scene.Hand->Seed(1);
    for (const auto& card : first.scene.Flow->TurnCards) card->InitCards();
    first.scene.Flow->DealTurnCards();
    first.app.Advance(1.0);
    // Rendered before quitting and kept as encoded bytes, so the comparison after the restart
    // allows no difference at all, not even of one pixel.
    before = first.app.Render().EncodePng();
    first.app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("free-sheet-whole-first.png"));
    first.app.Quit();
  }
  FreeSheet next(Screen(1280, 720, "en", dir.Path()));
  next.scene.Hand->Seed(1);
  for (const auto& card : next.scene.Flow->TurnCards) card->InitCards();
  next.scene.Flow->DealTurnCards();
  next.app.Advance(1.0);
  // The last house of the bottom street holds 2 + 11 + 1 = 14. Checking the model first tells a
  // sheet that was not loaded apart from one that is drawn differently.
  EXPECT_EQ(next.House(2, 11).StreetNumber(), 14);
  next.app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("free-sheet-whole-next.png"));
  EXPECT_EQ(next.app.Render().EncodePng(), before) << "every mark where it was";
}

}  // namespace

namespace {

// Gives the first open panel that carries a C, looking under the map's parent before the score
// boards'. It looks at the panels themselves and not at what is inside them. Since the first match
// wins, close a panel before opening another of the same type.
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
  // Views are matched to boxes by address, so the one found edits exactly this model. The outer
  // loop runs over the views, so with several matches the first view decides, not the first box.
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
  // The count is compared with its value before the press, so the test does not depend on how the
  // board starts.
  EXPECT_EQ(refusal.RefusalCount(), before + 1);

  brelvin::TempAgencyModel& temps = *agency->Model();
  auto* scoreBox = BoxView(agency->GetObject(), temps.ScoreChecks->ScoreChecks);
  ASSERT_NE(scoreBox, nullptr);
  s.app.Click(scoreBox->GetObject().Path());
  s.app.Advance(0.4);
  // The plus and minus panel has not been closed explicitly, but it can't be picked up here, as
  // another type of panel is asked for.
  auto* scores = PanelOf<brelvin::SelectorController>(s.scene);
  ASSERT_NE(scores, nullptr);
  s.app.Click(scores->Options[2]->GetObject().Path());
  // Options and score boxes share their numbering: pressing the option at index 2 selects box 2.
  EXPECT_EQ(temps.ScoreChecks->SelectedIndex(), 2);
}

// Shows the map of `type`, as the map menu does.
void ShowMap(FreeSheet& s, brelvin::MapType type) {
  auto& maps = s.scene.Configuration->MapConfigurations;
  // The index is looked up by type because slots may be empty and their order is not relied on. If
  // no map has the type, the selection stays as it was and the assertion below reports it.
  for (std::size_t i = 0; i < maps.size(); ++i)
    if (maps[i] && maps[i]->Type() == type) s.scene.Configuration->SetSelectedIndex(static_cast<int>(i));
  ASSERT_EQ(s.scene.Configuration->SelectedMap()->Type(), type);
  s.app.Advance(0.3);
}

// Takes whichever V comes first under the map, for tests where any one will do. Null means the
// current map has none, so show the right map first.
template <typename V>
V* FirstShown(FreeSheet& s) {
  auto views = s.scene.Map->GetComponentsInChildren<V>(false);
  return views.empty() ? nullptr : views.front();
}

// Counts the ticks in the model itself, to be set against what the view draws.
int Ticked(const brelvin::CheckableValueArray& values) {
  int n = 0;
  for (const auto& v : values) n += v.IsChecked ? 1 : 0;
  return n;
}

TEST(FreeSheetScene, AParkTrackAndAnEstateSizeAnswerTheirPressesWithPlusAndMinus) {
  FreeSheet s;
  auto* park = FirstShown<brelvin::LandscaperController>(s);
  ASSERT_NE(park, nullptr);
  brelvin::LandscaperModel& parks = *park->Model();
  s.app.Click(park->GetObject().Path());
  s.app.Advance(0.4);
  auto* plusMinus = PanelOf<brelvin::AddOrRemoveEditionPanelController>(s.scene);
  ASSERT_NE(plusMinus, nullptr) << "a press on the park track opens plus and minus";
  s.app.Click(plusMinus->GetObject().Path() + "/Add");
  s.app.Click(plusMinus->GetObject().Path() + "/Add");
  // The model changes with the press, but the drawing is brought up to date in a frame, so one is
  // run before the drawn ticks are counted.
  s.app.Frame();
  EXPECT_EQ(Ticked(parks.Values()), 2);
  EXPECT_EQ(park->Checks->ChildCount(), 2u) << "the track draws its two ticks";
  s.app.Click(plusMinus->GetObject().Path() + "/Remove");
  s.app.Frame();
  EXPECT_EQ(Ticked(parks.Values()), 1);
  EXPECT_EQ(park->Checks->ChildCount(), 1u);

  // A press in the corner closes the park's panel. Without it PanelOf could find that one again
  // below, and the plus would go to the parks instead of the estates.
  s.app.PressAt({2, 2});
  s.app.Advance(0.4);
  auto* estate = FirstShown<brelvin::RealEstateTypeContoller>(s);
  ASSERT_NE(estate, nullptr);
  brelvin::RealEstateTypeModel& type = *estate->Model();
  const int before = type.CurrentValue();
  s.app.Click(estate->GetObject().Path());
  s.app.Advance(0.4);
  plusMinus = PanelOf<brelvin::AddOrRemoveEditionPanelController>(s.scene);
  ASSERT_NE(plusMinus, nullptr) << "a press on the estate size opens plus and minus";
  s.app.Click(plusMinus->GetObject().Path() + "/Add");
  s.app.Frame();
  EXPECT_GT(type.CurrentValue(), before) << "the agent's tick raises the estates' value";
}

TEST(FreeSheetScene, APlansPointsOpenItsListOfPointsButNotWhileTheScoreBoardIsOpening) {
  FreeSheet s;
  // The last card lies on top of the stack and the first one is covered, so the last is pressed to
  // spread them and the first is then used. With fewer than two cards this would prove nothing.
  auto cards = s.scene.Map->GetComponentsInChildren<brelvin::PlanCardController>(false);
  ASSERT_GE(cards.size(), 2u);
  // The stack opens side by side first: closed, the top card covers the others.
  s.app.Click(cards.back()->GetObject().Path());
  s.app.Advance(1.5);
  brelvin::PlanCardController* card = cards.front();
  const std::string points = card->GetObject().Path() + "/Points";
  auto& board = dynamic_cast<brelvin::GlobalScoreBoardController&>(*s.scene.Flow->GlobalScoreBoard.Get());
  // Opened directly and not by a press, so that the points can be pressed while the board is still
  // moving. The assertion makes sure that this moment has not passed.
  board.Open();
  ASSERT_TRUE(board.IsOpening());
  s.app.Click(points);
  EXPECT_EQ(PanelOf<brelvin::ListSelectorController>(s.scene), nullptr) << "nothing opens while it opens";
  s.app.Advance(2);
  board.Close();
  s.app.Advance(2);
  ASSERT_FALSE(board.IsOpen());

  // The same press as before, now with the board closed, has to work. This shows that it was the
  // opening board that blocked it, and not a wrong path.
  s.app.Click(points);
  s.app.Advance(0.4);
  auto* list = PanelOf<brelvin::ListSelectorController>(s.scene);
  ASSERT_NE(list, nullptr) << "a press on the plan's points opens the list";
  // The cast brings both sides to the same interface before the addresses are compared: it must be
  // this plan's score, not one of equal value.
  EXPECT_EQ(list->Model(), static_cast<brelvin::IValueSelectorModel*>(card->Model()->Score.Get()))
      << "the list edits the points of the plan pressed";
  EXPECT_EQ(list->Scroller()->PageCount(), 20) << "0 to 19 points";
}

// The points a player picks for a plan stand against the computation the pick itself sets going, come back
// after a restart, and a pick of 0 hands the plan back to the streets.
TEST(FreeSheetScene, APlansPointsChosenByHandStandAndComeBackAfterARestart) {
  TempDir dir;
  // Opens the stack side by side, presses the first plan's points and drags its list to `points`.
  auto choose = [](FreeSheet& s, int points) {
    auto cards = s.scene.Map->GetComponentsInChildren<brelvin::PlanCardController>(false);
    ASSERT_GE(cards.size(), 2u);
    s.app.Click(cards.back()->GetObject().Path());
    s.app.Advance(1.5);
    s.app.Click(cards.front()->GetObject().Path() + "/Points");
    s.app.Advance(0.4);
    auto* list = PanelOf<brelvin::ListSelectorController>(s.scene);
    ASSERT_NE(list, nullptr);
    float width = 0;
    for (const auto& child : list->ScrollContent->Children())
      if (child->ActiveSelf() && !child->IsDestroying()) width = child->Rect().WorldRect().width;
    ASSERT_GT(width, 0);
    // The list is moved by the difference between the wanted and the current points: from 0 to 7
    // it goes 7 entries left, from 7 back to 0 it goes 7 right.
    const int steps = points - list->SelectedIndex();
    s.app.Drag(list->GetObject().Path() + "/Viewport", {-width * static_cast<float>(steps), 0},
               std::max(1, std::abs(steps) * 14));
    // The list gets a second to come to rest on its entry before the corner press closes it;
    // closing earlier could cut the choice short.
    s.app.Advance(1.0);
    s.app.PressAt({2, 2});
    s.app.Advance(0.4);
  };
  auto firstPlan = [](FreeSheet& s) -> brelvin::PlanCardModel& { return *s.scene.Player->Plans->Cards[0]; };

  {
    FreeSheet s(Screen(1280, 720, "en", dir.Path()));
    brelvin::PlanCardModel& plan = firstPlan(s);
    // With no goal met the streets give this plan no points, so a 7 found later can come only from
    // the choice made by hand.
    ASSERT_EQ(plan.ScoreStatus(), brelvin::PlanScoreStatus::None) << "an empty sheet completes no plan";
    choose(s, 7);
    EXPECT_EQ(plan.Score->Score(), 7) << "the recomputation that the pick sets going keeps it";
    s.scene.Player->ComputeAllScores();
    s.app.Advance(0.5);
    EXPECT_EQ(plan.Score->Score(), 7);
    EXPECT_EQ(s.scene.Player->Plans->Score->Score(), 7) << "the plans' total counts it";
    s.app.Quit();
  }
  FreeSheet s(Screen(1280, 720, "en", dir.Path()));
  brelvin::PlanCardModel& plan = firstPlan(s);
  // Computes again after loading, since a score that was restored but not marked as chosen by hand
  // would be overwritten at this point.
  s.scene.Player->ComputeAllScores();
  EXPECT_EQ(plan.Score->Score(), 7) << "the player's points come back with the plan";
  EXPECT_TRUE(plan.Score->IsChosenByHand());
  choose(s, 0);
  EXPECT_FALSE(plan.Score->IsChosenByHand()) << "0 hands the plan back to the streets";
  EXPECT_EQ(plan.Score->Score(), 0);
  EXPECT_EQ(s.scene.Player->Plans->Score->Score(), 0);
}

// Reaches a model by its object path below the player. The path must exist and carry a T, as
// neither is checked here.
template <typename T>
T& Model(FreeSheet& s, const std::string& path) {
  return *s.scene.Player->GetObject().Find(path)->GetComponent<T>();
}

// A newcomer's whole evening: the scoring tests' finished standard sheet (111 in all, worked out there by
// hand) written by presses only, the board opened by its square and read, in both languages.
TEST(FreeSheetScene, AStandardSheetFilledByPressesReadsOffTheBoardOpenedByItsSquare) {
  for (const char* language : {"en", "fr"}) {
    SCOPED_TRACE(language);
    FreeSheet s(Screen(1280, 720, language));
    namespace sheet = testing_support::standard_sheet;
    // The expected rows count on particular plans, so these are dealt before anything is written.
    sheet::DealPlans(*s.scene.Player);

    // Numbers (a bis copy, pools), then the fences that close the estates.
    const std::set<std::pair<int, int>> pools(sheet::Pools().begin(), sheet::Pools().end());
    // All numbers go in before the fences, so each fence is set between houses that are already
    // written.
    for (int street = 0; street < 3; ++street)
      for (int house = 0; house < static_cast<int>(sheet::Numbers()[street].size()); ++house) {
        const bool bis = std::pair{street, house} == sheet::kBis;
        s.Write(street, house, brelvin::HouseNumber(sheet::Numbers()[street][house], bis, false),
                pools.count({street, house}) == 1);
        if (::testing::Test::HasFatalFailure()) return;
      }
    for (auto [street, house] : sheet::FencesAfter()) {
      s.app.Click(FencePath(street, house));
      s.app.Advance(0.4);
      auto* selector = PanelOf<brelvin::SelectorController>(s.scene);
      ASSERT_NE(selector, nullptr) << "the fence after " << street << "-" << house;
      s.app.Click(selector->Options[1]->GetObject().Path());
      s.app.Advance(0.1);
      ASSERT_TRUE(s.House(street, house).Fence()->IsSet()) << street << "-" << house;
    }
    // Gives the streets time to form their estates from the last fences before the scores are
    // built up further.
    s.app.Advance(1);

    // Each press on plus adds one tick to the track pressed.
    auto plus = [&](const std::string& path, int times) {
      // Closes whatever the previous call left open. Otherwise PanelOf could return the old panel
      // and the ticks would land on the wrong track.
      s.app.PressAt({2, 2});
      s.app.Advance(0.4);
      s.app.Click(path);
      s.app.Advance(0.4);
      auto* panel = PanelOf<brelvin::AddOrRemoveEditionPanelController>(s.scene);
      ASSERT_NE(panel, nullptr) << path;
      for (int i = 0; i < times; ++i) s.app.Click(panel->GetObject().Path() + "/Add");
      s.app.Advance(0.2);
    };
    // Views are picked by the estate size of their model, and the parks below by the address of
    // the model for their row, so the order of the views on the map doesn't matter.
    for (auto [size, times] : sheet::AgentTicks())
      for (auto* view : s.scene.Map->GetComponentsInChildren<brelvin::RealEstateTypeContoller>(false))
        if (view->Model()->Size == size) plus(view->GetObject().Path(), times);
    const std::vector<int>& parks = sheet::Parks();
    for (auto* view : s.scene.Map->GetComponentsInChildren<brelvin::LandscaperController>(false))
      for (std::size_t row = 0; row < parks.size(); ++row)
        if (view->Model() == &Model<brelvin::LandscaperModel>(s, "Parks/Parks " + std::to_string(row)))
          plus(view->GetObject().Path(), parks[row]);
    brelvin::TempAgencyBoardController* agency = s.scene.Flow->TempAgencyBoard.Get();
    brelvin::RefusalBoardController* refusals = s.scene.Flow->RefusalBoard.Get();
    ASSERT_NE(agency, nullptr);
    ASSERT_NE(refusals, nullptr);
    plus(BoxView(agency->GetObject(), agency->Model()->Checks)->GetObject().Path(), sheet::kTemps);
    plus(BoxView(refusals->GetObject(), refusals->Model()->RefusalChecks)->GetObject().Path(),
         sheet::kRefusals);
    s.app.PressAt({2, 2});
    s.app.Advance(0.4);
    // The same board has two kinds of boxes: those counted with plus above, and these score boxes,
    // of which one is selected. They open different panels.
    s.app.Click(BoxView(agency->GetObject(), agency->Model()->ScoreChecks->ScoreChecks)->GetObject().Path());
    s.app.Advance(0.4);
    auto* scoreBoxes = PanelOf<brelvin::SelectorController>(s.scene);
    ASSERT_NE(scoreBoxes, nullptr);
    s.app.Click(scoreBoxes->Options[sheet::kKeptScoreBox]->GetObject().Path());
    s.app.PressAt({2, 2});
    s.app.Advance(1);

    const std::string board = "Canvas/SafeArea/ScoreBoard";
    s.app.Click(board + "/OpenButton");
    s.app.Advance(1);
    ASSERT_TRUE(s.app.Find(board).GetComponent<brelvin::GlobalScoreBoardController>()->IsOpen());
    auto text = [&](const std::string& path) {
      return s.app.Find(board + "/Boards/Content/" + path + "/Score").GetComponent<engine::Text>()->GetText();
    };
    // Reads the text on the board and not the models, so both the sums and their display are
    // tested. A row called X is read from ScoreRows/X/Score below the board's content.
    for (const auto& [row, expected] : sheet::BoardRows())
      EXPECT_EQ(text("ScoreRows/" + row), expected) << row;
    EXPECT_EQ(text("Row Total Area/Row Total"), sheet::kTotal);
    EXPECT_EQ(s.scene.Player->TempAgency->ScoreChecks->SelectedIndex(), sheet::kKeptScoreBox);
  }
}

TEST(FreeSheetScene, TheVariantMarksOfTheZombieIceCreamAndHalloweenMapsAnswerTheirPresses) {
  FreeSheet s;
  // Closes any open panel, presses the mark and takes one option. The number of options is checked
  // first, so an index keeps its meaning if a selector gains or loses one.
  auto choose = [&](const std::string& path, std::size_t options, std::size_t choice) {
    s.app.PressAt({2, 2});
    s.app.Advance(0.4);
    s.app.Click(path);
    s.app.Advance(0.4);
    auto* selector = PanelOf<brelvin::SelectorController>(s.scene);
    ASSERT_NE(selector, nullptr) << path;
    ASSERT_EQ(selector->Options.size(), options) << path;
    s.app.Click(selector->Options[choice]->GetObject().Path());
    s.app.Frame();
  };

  ShowMap(s, brelvin::MapType::Zombie);
  auto* bullet = FirstShown<brelvin::BulletController>(s);
  ASSERT_NE(bullet, nullptr);
  choose(bullet->GetObject().Path(), 2, 1);
  EXPECT_TRUE(bullet->Model()->IsUsed());
  // An enabled image under an inactive parent is not drawn, so both are needed to say that the
  // mark is visible.
  EXPECT_TRUE(bullet->UsedImage->GetObject().ActiveInHierarchy() && bullet->UsedImage->Enabled());

  ShowMap(s, brelvin::MapType::IceCreamTruck);
  auto* cone = FirstShown<brelvin::CreamConeBonusCheckController>(s);
  ASSERT_NE(cone, nullptr);
  choose(cone->GetObject().Path(), 3, 2);
  // The value is optional because a cone has three states: untouched, taken (true) and struck out
  // (false). Going from option 2 to option 1 must also swap the images.
  EXPECT_EQ(cone->Model()->IsChecked(), std::optional<bool>(true));
  EXPECT_TRUE(cone->SelectionImage->Enabled());
  choose(cone->GetObject().Path(), 3, 1);
  EXPECT_EQ(cone->Model()->IsChecked(), std::optional<bool>(false));
  EXPECT_TRUE(cone->StrokeImage->Enabled());
  EXPECT_FALSE(cone->SelectionImage->Enabled());

  ShowMap(s, brelvin::MapType::Halloween);
  auto treats = s.scene.Map->GetComponentsInChildren<brelvin::TreatsBonusCheckController>(false);
  ASSERT_GE(treats.size(), 2u);
  brelvin::TreatsBonusesModel& model = *treats[1]->Model();
  choose(treats[1]->GetObject().Path(), 3, 2);
  // The bonuses share one model with a single selected index, so the check compares it with the
  // target of the view pressed. -1 stands for none kept, and strokes are stored apart from it.
  EXPECT_EQ(model.SelectedIndex(), treats[1]->TargetIndex);
  EXPECT_TRUE(treats[1]->SelectionImage->Enabled());
  choose(treats[1]->GetObject().Path(), 3, 1);
  EXPECT_EQ(model.SelectedIndex(), -1) << "striking the kept bonus lets it go";
  EXPECT_TRUE(model.GetStroke(treats[1]->TargetIndex));
  EXPECT_TRUE(treats[1]->StrokeImage->Enabled());

  auto* trick = FirstShown<brelvin::TricksBonusController>(s);
  ASSERT_NE(trick, nullptr);
  // Done by hand and not with choose, which wants an exact number of options; here at least three
  // are enough for index 2 to exist.
  s.app.PressAt({2, 2});
  s.app.Advance(0.4);
  s.app.Click(trick->GetObject().Path());
  s.app.Advance(0.4);
  auto* selector = PanelOf<brelvin::SelectorController>(s.scene);
  ASSERT_NE(selector, nullptr);
  ASSERT_GE(selector->Options.size(), 3u);
  s.app.Click(selector->Options[2]->GetObject().Path());
  s.app.Frame();
  EXPECT_TRUE(trick->Model()->FirstBonusSelected());
  EXPECT_TRUE(trick->FirstBonusOK->Enabled());
}

TEST(FreeSheetScene, AWheelNotchStepsTheOpenRailByOneEntryAndWritesItsNumber) {
  FreeSheet s;
  ASSERT_NE(s.Open(1, 4), nullptr);
  brelvin::RailController& rail = *s.Rail();
  const int start = rail.SelectedIndex();
  // The house needs a selected entry and one more after it, or a step forward would have nowhere
  // to go.
  ASSERT_GE(start, 0);
  ASSERT_LT(start + 1, static_cast<int>(rail.Items().size()));
  const engine::Rect strip = s.app.Find(s.StripPath()).Rect().WorldRect();
  const engine::Vec2 over{strip.x + strip.width / 2, strip.y + strip.height / 2};

  s.app.Platform().Wheel(over, {0, -1});
  s.app.Advance(0.4);
  // The same object must still be there, not a rail closed and opened again; the reference used
  // below depends on it as well.
  ASSERT_EQ(s.Rail(), &rail) << "the wheel keeps the rail open";
  EXPECT_EQ(rail.SelectedIndex(), start + 1) << "one notch, one entry";
  EXPECT_EQ(s.House(1, 4).StreetNumber(), rail.Items()[static_cast<std::size_t>(start + 1)].Number);

  s.app.Platform().Wheel(over, {0, 1});
  s.app.Advance(0.4);
  EXPECT_EQ(rail.SelectedIndex(), start) << "a notch the other way steps back";
  // Stepping back writes too: the house takes the number of the entry it returns to, so the sheet
  // and the rail agree after each notch.
  EXPECT_EQ(s.House(1, 4).StreetNumber(), rail.Items()[static_cast<std::size_t>(start)].Number);
}

}  // namespace
