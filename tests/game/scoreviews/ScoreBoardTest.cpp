/*
 * Checks the score board on a headless scene: its opening and closing, where it sits, what it
 * shows, and how its layout file is read. Most tests press the closed square, advance past the
 * animation and read the board's size, rows or flags. The open state and the hiding of the content
 * change at once, while size and position need the animation time, so checks on those wait for it.
 * Opening also recomputes the scores, which the tests use by leaving park points pending
 * beforehand. The last tests feed damaged layouts to the loader and the builder and expect errors
 * that name the culprit.
 */
#include "core/interaction/IScoreBoard.h"
#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/PointerHandler.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/GameStateController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/LandscaperScoreModel.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalBoardController.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksController.h"
#include "game/scoring/TempAgencyTempChecksController.h"
#include "tests/game/scoreviews/ScoreBoardFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using brelvin::GlobalScoreBoardController;
using brelvin::MapType;
using scoreviews_test::BoardLayout;
using scoreviews_test::ScoreBoardScene;

constexpr float kClosed = GlobalScoreBoardController::ClosedSize;

// The order of children is the drawing order, so these names are enough to compare what lies over
// what.
std::vector<std::string> SiblingNames(const engine::Object& parent) {
  std::vector<std::string> names;
  for (const auto& child : parent.Children()) names.push_back(child->Name());
  return names;
}

TEST(ScoreBoard, StartsClosedAsASmallSquareWithItsContentHidden) {
  ScoreBoardScene s;
  EXPECT_FALSE(s.Board().IsOpen());
  EXPECT_FALSE(s.Board().IsOpening());
  EXPECT_EQ(s.BoardSize(), (engine::Vec2{kClosed, kClosed}));
  EXPECT_EQ(s.BoardY(), GlobalScoreBoardController::DefaultVerticalPosition);
  EXPECT_FALSE(s.app->Find(s.BoardPath() + "/Boards").ActiveSelf());
  EXPECT_FALSE(s.app->Find(s.CloseButton()).ActiveSelf());
  EXPECT_FALSE(s.app->Find(s.Overlay()).ActiveSelf());
}

// Every way a player closes the board, after opening it by its square.
TEST(ScoreBoard, OpensByItsSquareAndClosesByEachOfItsWays) {
  struct Way {
    const char* name;
    // A plain function pointer suffices because the lambdas in the table capture nothing; the
    // scene comes in as the argument.
    void (*close)(ScoreBoardScene&);
  };
  const std::vector<Way> ways = {
      {"close button", [](ScoreBoardScene& s) { s.app->Click(s.CloseButton()); }},
      {"overlay", [](ScoreBoardScene& s) { s.PressOverlayCorner(); }},
      {"the back key's call through IScoreBoard",
       [](ScoreBoardScene& s) {
         // The call goes through the interface, so it also proves that the board can be closed by
         // code that knows nothing of its concrete type.
         brelvin::IScoreBoard& board = s.Board();
         ASSERT_TRUE(board.IsOpen());
         board.Close();
       }},
  };
  for (const Way& way : ways) {
    SCOPED_TRACE(way.name);
    ScoreBoardScene s({800, 450}, "en", {800, 450});
    std::vector<bool> pushed;
    auto sub = s.Board().IsOpenObservable().Subscribe([&](const bool& open) { pushed.push_back(open); });

    s.OpenByPress();
    EXPECT_TRUE(s.Board().IsOpen());
    EXPECT_FALSE(s.Board().IsOpening());
    // The width is 0.98 of 800, which is 784. Half of that is 392, but 0.8 of the height 450 is
    // 360, and the smaller one wins.
    EXPECT_EQ(s.BoardSize(), (engine::Vec2{784, 360})) << "0.8 of the height is less than half the width";
    EXPECT_EQ(s.BoardY(), 0);
    EXPECT_TRUE(s.app->Find(s.BoardPath() + "/Boards").ActiveInHierarchy());
    EXPECT_TRUE(s.app->Find(s.CloseButton()).ActiveInHierarchy());
    EXPECT_TRUE(s.app->Find(s.Overlay()).ActiveInHierarchy());

    way.close(s);
    // These checks run without advancing the clock: the state, the content and the overlay go at
    // the call itself, and only the shrinking takes time.
    EXPECT_FALSE(s.Board().IsOpen());
    EXPECT_FALSE(s.app->Find(s.BoardPath() + "/Boards").ActiveSelf());
    EXPECT_FALSE(s.app->Find(s.CloseButton()).ActiveSelf());
    EXPECT_FALSE(s.app->Find(s.Overlay()).ActiveSelf());
    s.app->Advance(BoardLayout().AnimationSpeed + 0.1);
    EXPECT_EQ(s.BoardSize(), (engine::Vec2{kClosed, kClosed}));
    EXPECT_EQ(s.BoardY(), GlobalScoreBoardController::DefaultVerticalPosition);
    // Subscribing pushes no starting value, or a false would come first. One opening and one
    // closing give exactly one value each.
    EXPECT_EQ(pushed, (std::vector<bool>{true, false}));
  }
}

// The back key as the game state controller answers it: an open board closes, a closed one is left alone.
TEST(ScoreBoard, TheBackKeyClosesTheOpenBoard) {
  ScoreBoardScene s({800, 450}, "en", {800, 450});
  auto& flow = s.app->Scene().CreateObject("Flow").AddComponent<brelvin::GameStateController>();
  // The controller reaches the board through this field, so it is set before the frame that runs
  // ahead of the back key.
  flow.GlobalScoreBoard = &s.Board();
  s.app->Frame();
  s.OpenByPress();
  ASSERT_TRUE(s.Board().IsOpen());
  s.app->Back();
  EXPECT_FALSE(s.Board().IsOpen());
  EXPECT_FALSE(s.app->Find(s.Overlay()).ActiveSelf());
  s.app->Advance(BoardLayout().AnimationSpeed + 0.1);
  EXPECT_EQ(s.BoardSize(), (engine::Vec2{kClosed, kClosed}));
}

TEST(ScoreBoard, TheOpenSizeFollowsTheParentArea) {
  struct Case {
    engine::Vec2 parent;
    engine::Vec2 open;
  };
  // In the tall parent, half the width of 980 is 490, far below 0.8 of 2000. In the flat one, 0.8
  // of 500 is 400, which is less than 490.
  for (const Case& c : {Case{{1000, 2000}, {980, 490}}, Case{{1000, 500}, {980, 400}}}) {
    SCOPED_TRACE(testing::Message() << c.parent.x << "x" << c.parent.y);
    EXPECT_EQ(GlobalScoreBoardController::OpenSize(c.parent, 0.5f), c.open);
    ScoreBoardScene s(c.parent, "en", {1000, 2000});
    s.OpenByPress();
    EXPECT_EQ(s.BoardSize(), c.open);
  }
}

TEST(ScoreBoard, TheClosedBoardSitsWhereTheLayoutPutsItForTheMapAndFollowsTheMapOnlyWhileClosed) {
  // A layout that lifts the board on the ice-cream map (the app's own screen does not: see the layout).
  brelvin::ScoreBoardLayout lifted = BoardLayout();
  // The two heights are far apart and unlike the open position 0, so each check can tell which one
  // the board took.
  lifted.ClosedY = 24;
  lifted.IceCreamClosedY = 117;
  ScoreBoardScene s({800, 450}, "en", {1000, 1000}, lifted);
  const double settle = BoardLayout().AnimationSpeed + 0.1;
  EXPECT_EQ(s.BoardY(), 24);
  s.SelectMap(MapType::IceCreamTruck);
  s.app->Advance(settle);
  EXPECT_EQ(s.BoardY(), 117);
  s.SelectMap(MapType::Standard);
  s.app->Advance(settle);
  EXPECT_EQ(s.BoardY(), 24);

  s.OpenByPress();
  s.SelectMap(MapType::IceCreamTruck);
  s.app->Advance(settle);
  // The map change made while open shows its effect only after closing, when the board goes to 117
  // and not back to 24.
  EXPECT_EQ(s.BoardY(), 0) << "an open board only remembers the map";
  s.app->Click(s.CloseButton());
  s.app->Advance(settle);
  EXPECT_EQ(s.BoardY(), 117);
}

// A screen that lays out places for the board: closed it sits on its square's place (lifted on the ice-cream
// map by what the layout lifts it), open it fills its open place exactly, and at rest it follows a place
// that moves.
TEST(ScoreBoard, GivenPlacesTheBoardTakesThemClosedAndOpenAndFollowsThemWhenTheyMove) {
  brelvin::ScoreBoardLayout lifted = BoardLayout();
  lifted.ClosedY = 10;
  lifted.IceCreamClosedY = 40;
  ScoreBoardScene s({800, 450}, "en", {1000, 1000}, lifted);
  const double settle = BoardLayout().AnimationSpeed + 0.1;
  // Anchors and pivot at the bottom left make the anchored position and the size the place's
  // rectangle itself, in the area's units.
  auto place = [&](const char* name, engine::Rect r) {
    engine::Object& o = s.area->AddChild(name);
    o.Rect().SetAnchors({0, 0}, {0, 0});
    o.Rect().SetPivot({0, 0});
    o.Rect().SetAnchoredPosition({r.x, r.y});
    o.Rect().SetSizeDelta({r.width, r.height});
    return &o;
  };
  engine::Object* closed = place("Closed", {100, 50, 70, 70});
  engine::Object* open = place("Open", {20, 30, 700, 300});
  s.Board().ClosedPlace = closed;
  s.Board().OpenPlace = open;
  // The board's rectangle in the area's own units, from its bottom left.
  auto rect = [&] {
    const engine::RectTransform& r = s.Board().Rect();
    const engine::Vec2 size = r.Size();
    const engine::Vec2 at = r.AnchoredPosition();
    // The board's offset is taken from the right edge of the 800-wide area. For a square of 70 at
    // x = 100 the offset is -630, and 800 - 630 - 70 gives 100 again.
    return engine::Rect{800 + at.x - size.x, at.y, size.x, size.y};
  };
  auto expectRect = [&](engine::Rect want, const char* what) {
    const engine::Rect got = rect();
    EXPECT_NEAR(got.x, want.x, 0.01f) << what;
    EXPECT_NEAR(got.y, want.y, 0.01f) << what;
    EXPECT_NEAR(got.width, want.width, 0.01f) << what;
    EXPECT_NEAR(got.height, want.height, 0.01f) << what;
  };
  s.app->Advance(0.1);
  expectRect({100, 50, 70, 70}, "closed, at rest");
  s.SelectMap(MapType::IceCreamTruck);
  s.app->Advance(settle);
  // The layout lifts by 40 - 10 = 30, so the place's y of 50 becomes 80. With a place given, only
  // the difference between the two heights counts.
  expectRect({100, 80, 70, 70}, "closed on the ice-cream map, lifted by the layout's difference");
  s.SelectMap(MapType::Standard);
  s.app->Advance(settle);
  expectRect({100, 50, 70, 70}, "back on the standard map");

  s.OpenByPress();
  expectRect({20, 30, 700, 300}, "open");
  open->Rect().SetAnchoredPosition({40, 10});
  open->Rect().SetSizeDelta({600, 200});
  // At rest one frame is enough: the open board follows its place directly, without an animation.
  s.app->Frame();
  expectRect({40, 10, 600, 200}, "open, after the screen moved its place");
  s.app->Click(s.CloseButton());
  // The place moves after the closing has begun, so the board must end at the new place and not at
  // the one it set out for.
  closed->Rect().SetAnchoredPosition({300, 20});
  s.app->Advance(settle);
  s.app->Frame();
  expectRect({300, 20, 70, 70}, "closed at the moved place");
}

TEST(ScoreBoard, IsOpeningUntilTheAnimationsEndAndTheContentTakesNoPressMeanwhile) {
  ScoreBoardScene s;
  auto& group = *s.app->Find(s.BoardPath() + "/Boards").GetComponent<engine::CanvasGroup>();
  s.app->Click(s.Square());
  EXPECT_TRUE(s.Board().IsOpen());
  EXPECT_TRUE(s.Board().IsOpening());
  // The open flag is set from the press onwards, while the content blocks no raycasts until the
  // animation has ended.
  EXPECT_FALSE(group.BlocksRaycasts());
  s.app->Advance(BoardLayout().AnimationSpeed * 0.5);
  EXPECT_TRUE(s.Board().IsOpening());
  const engine::Vec2 midway = s.BoardSize();
  // Strictly between the closed size and the final 784, which shows that the size is animated and
  // does not jump.
  EXPECT_GT(midway.x, kClosed);
  EXPECT_LT(midway.x, 784);
  s.app->Advance(BoardLayout().AnimationSpeed * 0.5 + 0.1);
  EXPECT_FALSE(s.Board().IsOpening());
  EXPECT_TRUE(group.BlocksRaycasts());
}

TEST(ScoreBoard, ClosingDuringTheOpeningEndsIt) {
  ScoreBoardScene s;
  s.app->Click(s.Square());
  // The closing comes while the opening is still under way. The final size would differ if the
  // opening animation went on to its end.
  s.app->Advance(0.1);
  s.app->Click(s.CloseButton());
  s.app->Advance(BoardLayout().AnimationSpeed + 0.1);
  EXPECT_FALSE(s.Board().IsOpen());
  EXPECT_FALSE(s.Board().IsOpening());
  EXPECT_EQ(s.BoardSize(), (engine::Vec2{kClosed, kClosed}));
}

TEST(ScoreBoard, OpenDrawsOverlayBoardAndStepBoardsOverEverythingAndCloseGivesTheOrderBack) {
  ScoreBoardScene s;
  // Taken before the opening. The fixture puts one child before the board and one after it, so a
  // wrong restore would show in this list.
  const std::vector<std::string> before = SiblingNames(*s.area);
  s.OpenByPress();
  std::vector<std::string> open = SiblingNames(*s.area);
  ASSERT_GE(open.size(), 3u);
  // The overlay must lie beneath the board to catch presses beside it, and the step boards come
  // last, on top of both.
  EXPECT_EQ(std::vector<std::string>(open.end() - 3, open.end()),
            (std::vector<std::string>{BoardLayout().OverlayObject, BoardLayout().BoardObject,
                                      BoardLayout().StepBoardsObject}));
  // A second opening keeps the places of the first.
  s.Board().Open();
  s.app->Advance(BoardLayout().AnimationSpeed + 0.1);
  // Had the second opening recorded the places anew, closing would restore the raised order. The
  // order is compared without advancing, so it must return at once.
  s.Board().Close();
  EXPECT_EQ(SiblingNames(*s.area), before);
}

TEST(ScoreBoard, AfterClosingTheOverlayNoLongerListens) {
  ScoreBoardScene s;
  auto& overlay = *s.views.Overlay->GetComponent<brelvin::PointerHandler>();
  EXPECT_EQ(overlay.PointerDown.HandlerCount(), 0u);
  s.OpenByPress();
  s.Board().Open();  // opened twice: still one listener
  // A second listener from the repeated opening would survive the single removal on closing, and
  // the count below would not return to zero.
  EXPECT_EQ(overlay.PointerDown.HandlerCount(), 1u);
  s.PressOverlayCorner();
  EXPECT_FALSE(s.Board().IsOpen());
  EXPECT_EQ(overlay.PointerDown.HandlerCount(), 0u);
  std::vector<bool> pushed;
  // Subscribed after the closing, so the list collects only what the next press might cause.
  auto sub = s.Board().IsOpenObservable().Subscribe([&](const bool& open) { pushed.push_back(open); });
  s.PressOverlayCorner();
  EXPECT_TRUE(pushed.empty()) << "a press where the overlay was neither opens nor closes the board";
}

// Park slots count only when every score is recomputed: what shows them is the board.
TEST(ScoreBoard, OpeningRecomputesEveryScoreBeforeAnythingShows) {
  ScoreBoardScene s;
  s.app->Advance(1);
  // Two park slots are worth 4 points here, which serve as a mark: the score stays 0 until
  // something recomputes the sheet.
  s.Model<brelvin::LandscaperModel>("Parks/Parks 0").Add();
  s.Model<brelvin::LandscaperModel>("Parks/Parks 0").Add();
  auto& parks = s.Model<brelvin::SingleScoreModel>("Parks");
  s.app->Advance(1);
  EXPECT_EQ(parks.Score(), 0) << "nothing recomputed the parks yet";
  s.app->Click(s.Square());
  // Read straight after the press, before the animation has had its time, so the first visible
  // content already carries the new score.
  EXPECT_EQ(parks.Score(), 4);
  EXPECT_EQ(s.TextAt(s.Row("Row Parks") + "/Score"), "4");
}

// The merged stream: a real-estate ladder, the refusals and a plan's score each make the sheet recompute.
TEST(ScoreBoard, RealEstateRefusalAndPlanChangesRecomputeEveryScore) {
  struct Trigger {
    const char* name;
    // None of the changes touches the parks. If the park score moves from 0 to 4 all the same,
    // every score was recomputed and not just the one that changed.
    void (*change)(ScoreBoardScene&);
  };
  const std::vector<Trigger> triggers = {
      {"real-estate box",
       [](ScoreBoardScene& s) { s.Model<brelvin::RealEstateTypeModel>("RealEstate/RealEstate 3").Add(); }},
      {"refusal", [](ScoreBoardScene& s) { s.player->Refusal->Add(); }},
      {"plan score", [](ScoreBoardScene& s) { s.player->Plans->Cards[1]->Score->SetScore(8); }},
  };
  for (const Trigger& trigger : triggers) {
    SCOPED_TRACE(trigger.name);
    ScoreBoardScene s;
    s.app->Advance(1);
    s.Model<brelvin::LandscaperModel>("Parks/Parks 1").Add();
    s.Model<brelvin::LandscaperModel>("Parks/Parks 1").Add();
    auto& parks = s.Model<brelvin::SingleScoreModel>("Parks");
    s.app->Advance(1);
    ASSERT_EQ(parks.Score(), 0);
    trigger.change(s);
    s.app->Frame();
    EXPECT_EQ(parks.Score(), 4);
  }
}

TEST(ScoreBoard, WithoutAPlayerTheBoardStillOpensAndCloses) {
  ScoreBoardScene s;
  s.Board().Player = nullptr;
  // Init runs again after the player is cleared, so that the board sets itself up without one
  // before it is opened.
  s.Board().Init();
  s.OpenByPress();
  EXPECT_TRUE(s.Board().IsOpen());
  s.app->Click(s.CloseButton());
  EXPECT_FALSE(s.Board().IsOpen());
}

// The rows a map does not use are hidden; the others show their score.
TEST(ScoreBoard, EachMapShowsTheRowsOfItsScoresOnly) {
  const std::vector<std::string> base = {
      "Row Plans",     "Row Estates 1",   "Row Estates 2", "Row Estates 3", "Row Estates 4",
      "Row Estates 5", "Row Estates 6",   "Row Parks",     "Row Pools",     "Row TempAgency",
      "Row Bis",       "Row Roundabouts", "Row Refusals"};
  struct Case {
    MapType map;
    std::vector<std::string> extra;
  };
  const std::vector<Case> cases = {
      {MapType::Standard, {}},
      {MapType::EasterEggHunt, {"Row Eggs"}},
      {MapType::Doomsday, {"Row Bunkers"}},
      {MapType::Zombie, {}},
      {MapType::IceCreamTruck, {"Row IceCream 1", "Row IceCream 2", "Row IceCream 3"}},
      {MapType::Halloween, {"Row Treats"}},
      {MapType::Winter, {"Row Garland 1", "Row Garland 2", "Row Garland 3"}},
  };
  // One scene serves all the maps, so a row shown for one must be hidden again for the next: the
  // eggs row must be gone on the doomsday map.
  ScoreBoardScene s;
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.map));
    s.SelectMap(c.map);
    s.OpenByPress();
    std::vector<std::string> expected = base;
    expected.insert(expected.end(), c.extra.begin(), c.extra.end());
    std::vector<std::string> shown;
    // An empty row name leaves the path ending at the object that holds the rows, so its children
    // are the rows themselves.
    for (const auto& row : s.app->Find(s.Row("")).Children())
      if (row->ActiveSelf()) shown.push_back(row->Name());
    // Both lists are sorted because the test is about which rows show, not about their order.
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);
    // The next map is then selected on a closed board, as each case expects to open it by its
    // square.
    s.Board().Close();
  }
}

TEST(ScoreBoard, LabelsComeFromTheStringTablesOfTheLanguage) {
  struct Case {
    const char* language;
    const char* title;
    const char* plans;
    const char* estates;
    const char* total;
  };
  for (const Case& c : {Case{"en", "Final score", "City plans", "Estates of 3", "Total"},
                        Case{"fr", "Score final", "Plans de ville", "Lotissements de 3", "Total"}}) {
    SCOPED_TRACE(c.language);
    ScoreBoardScene s({800, 450}, c.language);
    s.OpenByPress();
    EXPECT_EQ(s.TextAt(s.BoardPath() + "/Boards/Content/" + BoardLayout().TitleObject), c.title);
    EXPECT_EQ(s.TextAt(s.Row("Row Plans") + "/Label"), c.plans);
    // The row for estates of 3 also shows that the size is put into the translated text.
    EXPECT_EQ(s.TextAt(s.Row("Row Estates 3") + "/Label"), c.estates);
    EXPECT_EQ(s.TextAt(s.TotalRow() + "/Label"), c.total);
  }
}

// The guided steps slide the temp-agency and refusal boards in while the score board is closed.
TEST(ScoreBoard, TheStepBoardsAppearAndDisappearWhileTheBoardIsClosed) {
  ScoreBoardScene s;
  ASSERT_FALSE(s.Board().IsOpen());
  // The scene creates its canvas last, so the last root is the canvas that holds the boards.
  auto* agency = s.app->Scene().Roots().back()->GetComponentInChildren<brelvin::TempAgencyBoardController>();
  ASSERT_NE(agency, nullptr) << "a step finds the board while the score board is closed";
  EXPECT_EQ(agency, s.views.TempAgencyBoard);
  auto* refusals = s.views.RefusalBoard;
  ASSERT_NE(refusals, nullptr);
  for (auto* board : std::vector<engine::Object*>{&agency->GetObject(), &refusals->GetObject()}) {
    SCOPED_TRACE(board->Name());
    auto& group = *board->GetComponent<engine::CanvasGroup>();
    EXPECT_EQ(group.Alpha(), 0);
    // The two boards have different controller types, so the loop runs over their objects and
    // picks the controller by comparing addresses.
    auto appear = board == &agency->GetObject() ? agency->StartAppear() : refusals->StartAppear();
    s.app->Advance(BoardLayout().AppearSeconds + 0.1);
    ASSERT_TRUE(appear.IsCompleted()) << "a refusal turn does not hang on a hidden board";
    EXPECT_EQ(group.Alpha(), 1);
    // The board's own alpha of 1 would not be enough if something above it were faded out, so the
    // effective value is checked as well.
    EXPECT_GT(engine::CanvasGroup::EffectiveAlpha(*board), 0.99f);
    auto disappear = board == &agency->GetObject() ? agency->StartDisappear() : refusals->StartDisappear();
    s.app->Advance(BoardLayout().AppearSeconds + 0.1);
    EXPECT_TRUE(disappear.IsCompleted());
    EXPECT_EQ(group.Alpha(), 0);
  }
  // The free score sheet edits the temps through the board's holders, which sit in the score board.
  ASSERT_NE(s.views.TempsHolder, nullptr);
  EXPECT_EQ(agency->TempAgencyTempChecksController.Get(), s.views.TempsHolder);
  EXPECT_EQ(agency->TempAgencyScoreChecksController.Get(), s.views.ScoreBoxesHolder);
  // The step board only refers to the temps holder; the object itself lies beneath the score
  // board.
  EXPECT_TRUE(s.views.TempsHolder->GetObject().IsDescendantOf(s.Board().GetObject()));
  s.player->Refusal->Add();
  refusals->SetCheckedNextAvailable();
  // The board offers one checkable for each refusal check of the model, whether or not it is
  // ticked.
  EXPECT_EQ(refusals->Checkables().size(), s.player->Refusal->RefusalChecks.Count());
}

TEST(ScoreBoard, ALayoutWithoutStepBoardsBuildsNoneAndTheBoardStillWorks) {
  ScoreBoardScene s;
  brelvin::ScoreBoardLayout layout = BoardLayout();
  layout.HasStepBoards = false;
  // The second board gets an area of its own, so that the search for step boards below cannot find
  // those of the scene's first board.
  engine::Object& other = s.area->AddChild("Other");
  other.Rect().StretchToParent();
  // The last argument is the localization; the board is built, opened and closed without one.
  const auto views = brelvin::BuildScoreBoard(other, *s.player, s.Configuration(), layout, nullptr);
  EXPECT_EQ(views.StepBoards, nullptr);
  EXPECT_EQ(views.TempAgencyBoard, nullptr);
  EXPECT_EQ(other.Find(BoardLayout().StepBoardsObject), nullptr);
  // The temps holder belongs to the score board, so it is there even when the step boards are left
  // out.
  EXPECT_NE(views.TempsHolder, nullptr);
  s.app->Frame();
  views.Board->Open();
  s.app->Advance(BoardLayout().AnimationSpeed + 0.1);
  EXPECT_TRUE(views.Board->IsOpen());
  views.Board->Close();
  EXPECT_FALSE(views.Board->IsOpen());
}

// The portrait arrangement is read like the rest: each member it lacks or gets wrong stops the load with the
// file and the member named; without it, the board has its one arrangement.
TEST(ScoreBoard, APortraitArrangementWithAMissingOrMistypedMemberNamesIt) {
  nlohmann::ordered_json real;
  std::ifstream(sheet_test::LayoutDir() / "scoreboard.json") >> real;
  ASSERT_TRUE(real.contains("portrait"));
  EXPECT_EQ(BoardLayout().Arrangements.size(), 2u);
  // Index 1 is the portrait arrangement; its column count is compared with the raw file, so the
  // test holds when the layout is retuned.
  EXPECT_EQ(BoardLayout().Arrangements[1].Columns, real["portrait"]["rows"]["columns"].get<int>());
  struct Case {
    const char* name;
    // Each change receives the portrait part of a fresh copy of the real file and damages one
    // member.
    std::function<void(nlohmann::ordered_json&)> change;
    const char* named;  // what the complaint must name
  };
  const Case cases[] = {
      {"no cell size", [](auto& p) { p["rows"].erase("cellSize"); }, "portrait.rows.cellSize"},
      {"no content", [](auto& p) { p.erase("content"); }, "portrait.content"},
      {"no columns", [](auto& p) { p["rows"]["columns"] = 0; }, "portrait.rows.columns"},
      {"a word for an area", [](auto& p) { p["total"]["area"] = "left"; }, "portrait.total.area"},
      {"too many boxes a line", [](auto& p) { p["boxes"]["perLine"] = 1000; }, "portrait.boxes.perLine"},
  };
  // mkdtemp replaces the six X characters in place, so the name has to be a writable string, and
  // dir is taken from it only after the call.
  std::string pattern = (std::filesystem::temp_directory_path() / "scoreboard-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from the whole file each time keeps the cases apart, so a complaint can only
    // concern the one member that was changed.
    nlohmann::ordered_json broken = real;
    c.change(broken["portrait"]);
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before the loader reads it.
    std::ofstream(dir / "scoreboard.json") << broken.dump();
    try {
      brelvin::LoadScoreBoardLayout(dir);
      // Reached only when the loader accepts the damaged file; without it such a case would pass
      // unnoticed.
      ADD_FAILURE() << "no error";
    } catch (const brelvin::SheetLayoutError& e) {
      EXPECT_NE(std::string(e.what()).find("scoreboard.json"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.named), std::string::npos) << e.what();
    }
  }
  nlohmann::ordered_json wide = real;
  // The portrait part may be absent as a whole, which leaves one arrangement. The errors above
  // concern a part that is there but incomplete.
  wide.erase("portrait");
  std::ofstream(dir / "scoreboard.json") << wide.dump();
  EXPECT_EQ(brelvin::LoadScoreBoardLayout(dir).Arrangements.size(), 1u);
  std::filesystem::remove_all(dir);
}

TEST(ScoreBoard, ABrokenLayoutNamesWhatIsWrong) {
  std::string pattern = (std::filesystem::temp_directory_path() / "scoreboard-XXXXXX").string();
  ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  // The text breaks off after the colon, so it is not valid JSON. The parse failure must arrive as
  // a SheetLayoutError too, so callers need to catch one type.
  std::ofstream(dir / "scoreboard.json") << "{ \"board\": ";
  EXPECT_THROW(brelvin::LoadScoreBoardLayout(dir), brelvin::SheetLayoutError);
  // This time the JSON is valid and the board entry exists, but it lacks its members, so the
  // loader's own checks have to speak up.
  std::ofstream(dir / "scoreboard.json") << "{ \"board\": {} }";
  try {
    brelvin::LoadScoreBoardLayout(dir);
    ADD_FAILURE() << "no error";
  } catch (const brelvin::SheetLayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("board"), std::string::npos) << e.what();
  }
  std::filesystem::remove_all(dir);

  ScoreBoardScene s;
  brelvin::ScoreBoardLayout layout = BoardLayout();
  // A wrong score name shows only against a player's models, so it is the builder, not the loader,
  // that must report it. The change is made to a copy, as the fixture shares one layout among the
  // tests.
  layout.Rows[0].Score = "NoSuchScore";
  try {
    brelvin::BuildScoreBoard(*s.area, *s.player, s.Configuration(), layout, nullptr);
    ADD_FAILURE() << "no error";
  } catch (const brelvin::SheetLayoutError& e) {
    EXPECT_NE(std::string(e.what()).find("NoSuchScore"), std::string::npos) << e.what();
  }
}

}  // namespace
