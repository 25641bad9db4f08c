/*
 * Drives the rail through a headless app with simulated pointer, touch and key input, then reads
 * the result back from the house model, the strip's selected index, the open panels, the pointer
 * lock and, at the end, rendered pixels. A typical test opens the rail on a house with OpenRail,
 * acts on a child found by its path under RailPath, lets frames or time pass so that the strip
 * settles, and then checks. The app, the selection step and the handlers come from the shared
 * fixture. Tests that open several rails mostly end the selection with step.ResetSelection and a
 * frame in between. The entry's look is tested apart, on an app of its own.
 */
#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/SelectorController.h"
#include "core/interaction/SelectorOptionController.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ScrollSnap.h"
#include "game/flow/RailItemController.h"
#include "game/flow/RailScroller.h"
#include "game/sheet/TruckModel.h"
#include "tests/game/flow/FlowFixture.h"
#include "tests/support/ImageChecks.h"

#include <gtest/gtest.h>

#include <cmath>

namespace flow_test {
namespace {

using brelvin::PointerLocker;
using brelvin::RailController;

class RailTest : public FlowTest {
 protected:
  void SetUp() override {
    // A house that is not allowed opens no rail (see AForbiddenHouseOpensNothing), so permission
    // comes first. The closing frame lets the app process the set-up before a test asks for
    // positions on the screen.
    AllowAll();
    AddHouseHandlers();
    app.Frame();
  }
  engine::Vec2 Center(const std::string& path) { return app.CenterOf(path); }
};

TEST_F(RailTest, APressOpensTheRailBesideTheHouseMirroredInTheUpperPart) {
  // A house of the bottom street: the rail opens above it.
  ASSERT_NE(OpenRail(2, 4), nullptr);
  EXPECT_EQ(Rail()->Model(), &House(2, 4));
  // World y grows upward, so the larger y is the higher one on the screen. For the top street the
  // comparison below is turned round.
  EXPECT_GT(Center(RailPath()).y, Center(HousePath(2, 4)).y);
  EXPECT_EQ(RailNumbers().size(), 18u) << "the whole range on an empty street";
  EXPECT_EQ(House(2, 4).StreetNumber(), -1) << "opening writes nothing";

  // A house of the top street, above 0.65 of the screen: the rail opens below it instead.
  app.PressAt({1250, 20});  // the background ends the first selection
  app.ReleaseAt({1250, 20});
  ASSERT_EQ(OpenPanels(), 0u);
  ASSERT_NE(OpenRail(0, 4), nullptr);
  EXPECT_LT(Center(RailPath()).y, Center(HousePath(0, 4)).y);
  // Centre to centre the distance is kPanelLift, within one unit, which pins the offset as well as
  // the side.
  EXPECT_NEAR(Center(HousePath(0, 4)).y - Center(RailPath()).y, kPanelLift, 1);
}

TEST_F(RailTest, AHouseWithoutAnAnchorOfItsOwnGetsTheRailBesideItNeverOnIt) {
  // One house of the top street and one of the bottom street, so that both sides of the mirroring
  // are covered.
  for (int r : {0, 2}) {
    auto* item = HouseView(r, 4).Selectable.Get();
    item->SetSelectionPanelRect(nullptr);  // the panels' anchor is then the house itself
    ASSERT_NE(OpenRail(r, 4), nullptr);
    // Whole rectangles are compared here, not centres: y is the lower edge and y + height the
    // upper one, so the checks fail as soon as the rail overlaps the house at all.
    const engine::Rect rail = app.Find(RailPath()).Rect().WorldRect();
    const engine::Rect house = app.Find(HousePath(r, 4)).Rect().WorldRect();
    if (r == 2)
      EXPECT_GT(rail.y, house.y + house.height) << "above a house of the lower part";
    else
      EXPECT_LT(rail.y + rail.height, house.y) << "below a house of the upper part";
    EXPECT_LT(std::abs(rail.center().x - house.center().x), 1);
    // The open rail has to go before the next row opens its own; the frame carries the reset out.
    step.ResetSelection(true);
    app.Frame();
  }
}

TEST_F(RailTest, DraggingTheStripWritesTheCentredNumberAndATapOnItClosesTheRail) {
  ASSERT_NE(OpenRail(2, 4), nullptr);
  // On an empty street the entries run from 0 to 17, so an entry's index equals its number. Many
  // checks below rely on this: index 6 is the number 6.
  ASSERT_EQ(Rail()->SelectedIndex(), 6) << "the strip opens on 6 for the fifth house of twelve";
  // Two entries to the left: 4.
  DragStrip(-2);
  // Steps count from the entry in the middle: 6 - 2 = 4 here, and the next drag starts from that
  // 4, so three entries on give 7.
  EXPECT_EQ(House(2, 4).StreetNumber(), 4);
  EXPECT_EQ(ShownNumber(2, 4), "4") << "the house view follows at once";
  EXPECT_FALSE(Locked()) << "the release frees the pointer";
  DragStrip(3);
  app.Advance(0.4);
  EXPECT_EQ(House(2, 4).StreetNumber(), 7);
  EXPECT_EQ(ShownNumber(2, 4), "7");
  ASSERT_EQ(OpenPanels(), 1u) << "a drag never closes the rail";

  // A tap on the 7 shown confirms it.
  app.Click(RailPath() + "/Strip");
  // The house already held the centred 7, so the tap had nothing to write and closed the rail
  // instead.
  EXPECT_EQ(OpenPanels(), 0u);
  EXPECT_EQ(House(2, 4).StreetNumber(), 7);
}

// A tap on the middle entry compares it with what the house holds. The empty house differs from
// the centred 6, so the first tap writes it; on the second tap both are 6, and the rail closes.
TEST_F(RailTest, TheFirstTapOnAnEmptyHouseWritesTheCentredNumberAndTheSecondConfirms) {
  ASSERT_NE(OpenRail(2, 4), nullptr);
  app.Click(RailPath() + "/Strip");
  EXPECT_EQ(House(2, 4).StreetNumber(), 6);
  EXPECT_EQ(OpenPanels(), 1u) << "the tap made a choice; it does not close";
  app.Advance(0.1);
  app.Click(RailPath() + "/Strip");
  EXPECT_EQ(OpenPanels(), 0u);
}

TEST_F(RailTest, ATapBesideTheMiddleBringsThatEntryThere) {
  ASSERT_NE(OpenRail(2, 4), nullptr);
  const engine::Vec2 middle = Center(RailPath() + "/Strip");
  const float width = EntryWidthInPixels();
  // Press and release fall on the same point, one entry width right of the middle, so this is a
  // tap on the neighbour: 6 + 1 = 7. The time that follows lets the strip travel there.
  app.PressAt(middle + engine::Vec2{width, 0});
  app.ReleaseAt(middle + engine::Vec2{width, 0});
  app.Advance(0.4);
  EXPECT_EQ(House(2, 4).StreetNumber(), 7);
  EXPECT_EQ(Rail()->SelectedIndex(), 7);
  EXPECT_EQ(OpenPanels(), 1u);
}

TEST_F(RailTest, AFlickCarriesFurtherThanASlowDragOfTheSameLength) {
  ASSERT_NE(OpenRail(2, 4), nullptr);
  const float width = EntryWidthInPixels();
  // Moving the pointer to the left brings higher numbers to the middle. Without a glide two widths
  // would end on 6 + 2 = 8, so only a result above 8 proves the flick.
  app.Drag(RailPath() + "/Strip", {-width * 2, 0}, 4);  // two entries in four frames
  app.Advance(0.5);
  const int flicked = House(2, 4).StreetNumber();
  EXPECT_GT(flicked, 8) << "a fast release glides on past 6 + 2";
  EXPECT_EQ(Rail()->SelectedIndex(), flicked) << "the strip rests on the number the house holds";
  EXPECT_FALSE(Locked());
}

// The same fast two-entry drag as a flick, but not let go by the finger: it only snaps to the entry under
// the strip's middle (6 + 2). Cut three ways: the pointer lost, the app sent to the background, and a second
// finger that lands on the strip, drags it and lifts while the first one is still moving.
TEST_F(RailTest, ACancelledDragSnapsAndNeverFlicks) {
  // Both cases make the same movement and differ just in how it is cut, so they must end on the
  // same number.
  const struct {
    const char* how;
    bool lost;  // else: to the background
  } cases[] = {{"the pointer lost", true}, {"the app to the background", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.how);
    ASSERT_NE(OpenRail(2, 4), nullptr);
    ASSERT_EQ(Rail()->SelectedIndex(), 6);
    const float width = EntryWidthInPixels();
    const engine::Vec2 from = Center(RailPath() + "/Strip");
    app.PressAt(from);
    // Four frames of half an entry each, the speed of the flick test above. A slower movement
    // would end on 8 even if the cut were treated as a flick, and the test would prove nothing.
    for (int i = 1; i <= 4; ++i) app.MoveTo(from + engine::Vec2{-width * 2 * static_cast<float>(i) / 4, 0});
    if (c.lost) {
      app.Platform().PointerCancel(from + engine::Vec2{-width * 2, 0});
      app.Frame();
    } else {
      // A frame runs while the app is paused, so the strip has to deal with the lost drag then,
      // before the app resumes.
      app.Pause(true);
      app.Frame();
      app.Pause(false);
    }
    // Half a second is enough for a wrong glide to show: the strip must still be on 6 + 2 = 8
    // after it.
    app.Advance(0.5);
    EXPECT_EQ(House(2, 4).StreetNumber(), 8) << "the entry under the middle, no glide";
    EXPECT_EQ(Rail()->SelectedIndex(), 8);
    EXPECT_FALSE(Locked()) << "the cut drag freed the pointer";
    // Nothing left over flings the strip later: a plain release elsewhere and a while.
    app.PressAt({1250, 20});
    app.ReleaseAt({1250, 20});
    app.Advance(0.5);
    EXPECT_EQ(House(2, 4).StreetNumber(), 8);
    step.ResetSelection(true);
    app.Frame();
    // The house is emptied for the next case. With the 8 still in it the strip would open on 8,
    // and the check for index 6 at the top of the loop would fail.
    House(2, 4).SetStreetNumber(-1);
    app.Frame();
  }

  // Two fingers: the first drags slowly, the second lands on the strip, sweeps fast and lifts. The strip
  // follows the first finger alone, and neither release flicks it.
  ASSERT_NE(OpenRail(2, 4), nullptr);
  const float width = EntryWidthInPixels();
  const engine::Vec2 from = Center(RailPath() + "/Strip");
  auto& p = app.Platform();
  p.TouchDown(0, from);
  app.Frame();
  // The first finger covers one entry in twenty frames. Halfway, at half an entry, the second
  // finger sweeps three entries in three frames and lifts. Were its distance or speed taken over,
  // the strip would end beyond 6 + 1 = 7.
  for (int i = 1; i <= 20; ++i) {
    p.TouchMove(0, from + engine::Vec2{-width * static_cast<float>(i) / 20, 0});
    app.Frame();
    if (i == 10) {
      p.TouchDown(1, from + engine::Vec2{0, 2});
      app.Frame();
      for (int k = 1; k <= 3; ++k) {
        p.TouchMove(1, from + engine::Vec2{-width * 3 * static_cast<float>(k) / 3, 2});
        app.Frame();
      }
      p.TouchUp(1, from + engine::Vec2{-width * 3, 2});
      app.Frame();
    }
  }
  p.TouchUp(0, from + engine::Vec2{-width, 0});
  app.Frame();
  app.Advance(0.5);
  EXPECT_EQ(House(2, 4).StreetNumber(), 7) << "one entry, as far as the first finger went";
  EXPECT_FALSE(Locked());
}

TEST_F(RailTest, TheArrowKeysStepTheStripOneEntry) {
  ASSERT_NE(OpenRail(2, 4), nullptr);
  app.Platform().KeyDown(engine::Key::Right);
  app.Frame();
  app.Platform().KeyUp(engine::Key::Right);
  app.Advance(0.4);
  EXPECT_EQ(House(2, 4).StreetNumber(), 7);
  app.Platform().KeyDown(engine::Key::Left);
  app.Frame();
  app.Platform().KeyUp(engine::Key::Left);
  // A frame sees the key up before it goes down again, so that the second press counts as a new
  // one. No time is given for the strip to settle in between, and still both steps add up: 7 - 2 =
  // 5.
  app.Frame();
  app.Platform().KeyDown(engine::Key::Left);
  app.Frame();
  app.Platform().KeyUp(engine::Key::Left);
  app.Advance(0.4);
  EXPECT_EQ(House(2, 4).StreetNumber(), 5);
  EXPECT_EQ(Rail()->SelectedIndex(), 5);
}

TEST_F(RailTest, ThePointerLockKeepsOtherElementsFromBeingSelectedDuringADrag) {
  ASSERT_NE(OpenRail(2, 4), nullptr);
  // Remembered before the drag, so that the later comparison shows the selection is the very same
  // element and not a new one on the same house.
  auto* first = step.current;
  const engine::Vec2 from = Center(RailPath() + "/Strip");
  auto& platform = app.Platform();
  platform.TouchDown(0, from);
  app.Frame();
  for (int i = 1; i <= 6; ++i) {
    platform.TouchMove(0, from - engine::Vec2{6.0f * static_cast<float>(i), 0});
    app.Frame();
  }
  // The second finger is meaningful only while the lock is held, so the test stops here if the 36
  // pixels moved so far did not take it.
  ASSERT_TRUE(Locked());
  // A second finger on another house while the strip moves: nothing.
  platform.TouchDown(1, Center(HousePath(1, 2)));
  app.Frame();
  platform.TouchUp(1, Center(HousePath(1, 2)));
  app.Frame();
  EXPECT_EQ(step.current, first);
  EXPECT_EQ(OpenPanels(), 1u);
  EXPECT_EQ(Rail()->Model(), &House(2, 4));
  platform.TouchUp(0, from - engine::Vec2{36, 0});
  app.Frame();
  // The lock goes with the release of the finger that drags; the second finger's release above
  // left the rail and the selection as they were.
  EXPECT_FALSE(Locked());
  // Once the strip is still, another house can be chosen again.
  app.Click(HousePath(1, 2));
  app.Advance(0.4);
  ASSERT_NE(Rail(), nullptr);
  EXPECT_EQ(Rail()->Model(), &House(1, 2));
}

TEST_F(RailTest, DraggingTheStripOverAnotherHouseDoesNotSelectIt) {
  ASSERT_NE(OpenRail(2, 4), nullptr);
  auto* first = step.current;
  const engine::Vec2 from = Center(RailPath() + "/Strip");
  const engine::Vec2 over = Center(HousePath(1, 5));
  app.PressAt(from);
  // The pointer goes in twelve equal steps from the strip to the middle of a house in another row,
  // so it enters that house while still pressed.
  for (int i = 1; i <= 12; ++i) app.MoveTo(from + (over - from) * (static_cast<float>(i) / 12));
  EXPECT_EQ(step.current, first) << "the held pointer entering a house while the strip moves selects nothing";
  app.ReleaseAt(over);
  app.Advance(0.4);
  ASSERT_NE(Rail(), nullptr);
  EXPECT_EQ(Rail()->Model(), &House(2, 4));
  EXPECT_FALSE(Locked());
}

TEST_F(RailTest, ADragCutByTheWindowLosingFocusEndsAsARelease) {
  ASSERT_NE(OpenRail(2, 4), nullptr);
  const engine::Vec2 from = Center(RailPath() + "/Strip");
  app.PressAt(from);
  // Fourteen steps of 4 pixels make 56 pixels to the left, which is nearest to one whole entry: 6
  // + 1 = 7 after the cut.
  for (int i = 1; i <= 14; ++i) app.MoveTo(from - engine::Vec2{4.0f * static_cast<float>(i), 0});
  ASSERT_TRUE(Locked());
  app.Platform().PointerCancel(from - engine::Vec2{56, 0});
  app.Frame();
  EXPECT_FALSE(Locked());
  app.Advance(0.4);
  EXPECT_EQ(House(2, 4).StreetNumber(), 7) << "the strip snapped to the entry it was nearest";
  // And a drag that leaves the window: the release comes from outside it.
  const engine::Vec2 again = Center(RailPath() + "/Strip");
  app.PressAt(again);
  // The movement is purely vertical, away from the strip. The release must reach the strip's drag
  // although the pointer is no longer over it, or the lock would stay held.
  for (int i = 1; i <= 8; ++i) app.MoveTo(again + engine::Vec2{0, 60.0f * static_cast<float>(i)});
  app.ReleaseAt({again.x, 900});
  EXPECT_FALSE(Locked());
}

TEST_F(RailTest, TheRailGoingMidDragLeavesThePointerFree) {
  ASSERT_NE(OpenRail(2, 4), nullptr);
  const engine::Vec2 from = Center(RailPath() + "/Strip");
  app.PressAt(from);
  for (int i = 1; i <= 6; ++i) app.MoveTo(from - engine::Vec2{6.0f * static_cast<float>(i), 0});
  ASSERT_TRUE(Locked());
  // The selection ends while the pointer is still down. No release has come yet, so the lock can
  // only have been freed by the rail going away; the release is sent after the checks.
  step.ResetSelection(true);
  app.Frame();
  EXPECT_EQ(OpenPanels(), 0u);
  EXPECT_FALSE(Locked());
  app.ReleaseAt(from);
}

// What the empty and roundabout choices do, by what the house holds.
struct ChoiceCase {
  const char* name;
  // -1 stands for a house without a number, both here and in numberAfter.
  int number;
  bool roundabout;
  // The name of the button's object directly under the rail, appended to RailPath for the click.
  const char* button;
  int numberAfter;
  bool roundaboutAfter;
  bool closes;
};
// GoogleTest finds this overload by the argument's type and prints the case name in failures
// instead of the raw bytes of the struct.
void PrintTo(const ChoiceCase& c, std::ostream* os) {
  *os << c.name;
}

class RailChoiceTest : public RailTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(RailChoiceTest, EmptiesOrDrawsARoundaboutOrClosesWhenThereIsNothingToChange) {
  const ChoiceCase& c = GetParam();
  // The house gets its content before the rail opens, so that the rail starts out from that
  // choice.
  if (c.number >= 0) House(2, 4).SetStreetNumber(c.number);
  if (c.roundabout) House(2, 4).SetIsRoundabout(true);
  ASSERT_NE(OpenRail(2, 4), nullptr);
  app.Click(RailPath() + "/" + c.button);
  EXPECT_EQ(House(2, 4).StreetNumber(), c.numberAfter);
  EXPECT_EQ(House(2, 4).IsRoundabout(), c.roundaboutAfter);
  // The rail closes just when the button repeats what the house already holds: empty on an empty
  // house, or roundabout on a roundabout. In the other four cases something changes and the rail
  // stays open.
  EXPECT_EQ(OpenPanels(), c.closes ? 0u : 1u);
  EXPECT_FALSE(Locked());
}

// Two buttons, each on a number, on a roundabout and on an empty house. A roundabout drawn over
// the 6 leaves -1, so the two never stand together. The lambda makes the case name part of the
// test name, so names must be unique and made of characters valid in an identifier.
INSTANTIATE_TEST_SUITE_P(
    Cases, RailChoiceTest,
    ::testing::Values(ChoiceCase{"emptyOnANumber", 6, false, "EmptyButton", -1, false, false},
                      ChoiceCase{"emptyOnARoundabout", -1, true, "EmptyButton", -1, false, false},
                      ChoiceCase{"emptyOnAnEmptyHouse", -1, false, "EmptyButton", -1, false, true},
                      ChoiceCase{"roundaboutOnANumber", 6, false, "RoundaboutButton", -1, true, false},
                      ChoiceCase{"roundaboutOnAnEmptyHouse", -1, false, "RoundaboutButton", -1, true, false},
                      ChoiceCase{"roundaboutOnARoundabout", -1, true, "RoundaboutButton", -1, true, true}),
    [](const ::testing::TestParamInfo<ChoiceCase>& info) { return std::string(info.param.name); });

TEST_F(RailTest, TheOutlineFramesTheCurrentChoice) {
  struct Expect {
    engine::Vec2 size, position;
    float empty, strip, roundabout;
  };
  // The current choice is expected at full alpha and the other two at half; size and position are
  // those of the outline within the rail.
  auto check = [&](const char* when, Expect e) {
    engine::Object& outline = app.Find(RailPath() + "/Outline");
    EXPECT_NEAR(outline.Rect().SizeDelta().x, e.size.x, 0.5f) << when;
    EXPECT_NEAR(outline.Rect().SizeDelta().y, e.size.y, 0.5f) << when;
    EXPECT_NEAR(outline.Rect().AnchoredPosition().x, e.position.x, 0.5f) << when;
    EXPECT_FLOAT_EQ(app.Find(RailPath() + "/EmptyButton").GetComponent<engine::CanvasGroup>()->Alpha(),
                    e.empty)
        << when;
    EXPECT_FLOAT_EQ(app.Find(RailPath() + "/Strip").GetComponent<engine::CanvasGroup>()->Alpha(), e.strip)
        << when;
    EXPECT_FLOAT_EQ(app.Find(RailPath() + "/RoundaboutButton").GetComponent<engine::CanvasGroup>()->Alpha(),
                    e.roundabout)
        << when;
  };
  ASSERT_NE(OpenRail(2, 4), nullptr);
  // The outline is a 65 by 65 square 140 left of the middle for empty and 140 right of it for the
  // roundabout, and widens to 200 by 65 around the strip for a number.
  check("empty", {{65, 65}, {-140, 0}, 1, 0.5f, 0.5f});
  DragStrip(1);
  app.Advance(0.4);
  check("number", {{200, 65}, {0, 0}, 0.5f, 1, 0.5f});
  app.Click(RailPath() + "/RoundaboutButton");
  app.Advance(0.4);
  check("roundabout", {{65, 65}, {140, 0}, 0.5f, 0.5f, 1});
}

TEST_F(RailTest, ARoundaboutIsForbiddenOnceTheSheetHoldsTwo) {
  // The two roundabouts stand on different streets, and the rail is opened on the third: the limit
  // counts over the sheet, not per street.
  House(0, 1).SetIsRoundabout(true);
  House(1, 6).SetIsRoundabout(true);
  ASSERT_NE(OpenRail(2, 4), nullptr);
  EXPECT_TRUE(app.Find(RailPath() + "/RoundaboutButton/ForbiddenRoundabout").ActiveSelf());
  EXPECT_FALSE(app.Find(RailPath() + "/RoundaboutButton").GetComponent<engine::Button>()->Interactable());
  app.Click(RailPath() + "/RoundaboutButton");
  EXPECT_FALSE(House(2, 4).IsRoundabout());
  step.ResetSelection(true);
  app.Frame();
  // A roundabout house may still take its roundabout away.
  ASSERT_NE(OpenRail(1, 6), nullptr);
  // The sheet still holds two roundabouts, but one of them is this house's own, so the forbidden
  // mark stays hidden.
  EXPECT_FALSE(app.Find(RailPath() + "/RoundaboutButton/ForbiddenRoundabout").ActiveSelf());
  app.Click(RailPath() + "/EmptyButton");
  EXPECT_FALSE(House(1, 6).IsRoundabout());
}

TEST_F(RailTest, ThePoolSelectorIsShownOnlyForAHouseWithAPoolSpotAndWritesThePool) {
  int withPool = -1, withoutPool = -1;
  // Each index goes to one of the two variables, so the last house of either kind is kept. A kind
  // the street lacks stays at -1 and is caught by the asserts.
  for (int i = 0; i < static_cast<int>(Street(2).Locations.Count()); ++i)
    (House(2, i).HasPool() ? withPool : withoutPool) = i;
  ASSERT_GE(withPool, 0);
  ASSERT_GE(withoutPool, 0);
  ASSERT_NE(OpenRail(2, withoutPool), nullptr);
  EXPECT_FALSE(app.Find(RailPath() + "/Extras/PoolSelector").ActiveSelf());
  step.ResetSelection(true);
  app.Frame();
  ASSERT_NE(OpenRail(2, withPool), nullptr);
  ASSERT_TRUE(app.Find(RailPath() + "/Extras/PoolSelector").ActiveSelf());
  EXPECT_GT(Center(RailPath() + "/Extras/PoolSelector").y, Center(RailPath()).y)
      << "above a rail that opens above its house";
  auto* pool = app.Find(RailPath() + "/Extras/PoolSelector").GetComponent<brelvin::SelectorController>();
  ASSERT_EQ(pool->Options.size(), 2u);
  // Option 1 writes the pool and option 0 takes it away. Both taps change the house, so the rail
  // stays open until option 0 is tapped a second time.
  app.Click(pool->Options[1]->GetObject().Path());
  EXPECT_TRUE(House(2, withPool).IsPoolValid());
  app.Click(pool->Options[0]->GetObject().Path());
  EXPECT_FALSE(House(2, withPool).IsPoolValid());
  EXPECT_EQ(OpenPanels(), 1u);
  app.Click(pool->Options[0]->GetObject().Path());
  EXPECT_EQ(OpenPanels(), 0u) << "a tap on the chosen option confirms and closes, as on the strip";
}

TEST_F(RailTest, TheTruckAndTrickOrTreatSelectorsFollowTheMap) {
  // The standard map: neither.
  ASSERT_NE(OpenRail(2, 4), nullptr);
  EXPECT_FALSE(app.Find(RailPath() + "/Extras/TruckSelector").ActiveSelf());
  EXPECT_FALSE(app.Find(RailPath() + "/Extras/TrickOrTreat").ActiveSelf());
  step.ResetSelection(true);
  app.Frame();

  SelectMap(brelvin::MapType::IceCreamTruck);
  int row = -1;
  // Keeps the last street whose truck can turn; the null check comes first because a street may
  // have no truck.
  for (int r = 0; r < 3; ++r)
    if (Street(r).Truck && Street(r).Truck->CanSwitchDirection()) row = r;
  ASSERT_GE(row, 0) << "the layout gives some street a truck that can turn";
  ASSERT_NE(OpenRail(row, 3), nullptr);
  ASSERT_TRUE(app.Find(RailPath() + "/Extras/TruckSelector").ActiveSelf());
  auto* truck = app.Find(RailPath() + "/Extras/TruckSelector").GetComponent<brelvin::SelectorController>();
  // The test taps the direction the truck does not have: option 0 when it is reversed, option 1
  // when it is not. It thus flips the flag whatever the layout starts with, and never taps the
  // chosen option, which would confirm instead.
  const bool reverse = Street(row).Truck->IsTruckReverse();
  app.Click(truck->Options[reverse ? 0 : 1]->GetObject().Path());
  EXPECT_EQ(Street(row).Truck->IsTruckReverse(), !reverse);
  step.ResetSelection(true);
  app.Frame();

  SelectMap(brelvin::MapType::Halloween);
  int spot = -1;
  for (int i = 0; i < static_cast<int>(Street(1).Locations.Count()); ++i)
    if (House(1, i).HasTrickOrTreat()) spot = i;
  ASSERT_GE(spot, 0);
  ASSERT_NE(OpenRail(1, spot), nullptr);
  ASSERT_TRUE(app.Find(RailPath() + "/Extras/TrickOrTreat").ActiveSelf());
  auto* trick = app.Find(RailPath() + "/Extras/TrickOrTreat").GetComponent<brelvin::SelectorController>();
  app.Click(trick->Options[0]->GetObject().Path());
  EXPECT_TRUE(House(1, spot).IsTrick());
}

TEST_F(RailTest, AForbiddenHouseOpensNothing) {
  House(2, 4).SetIsAllowed(false);
  app.Click(HousePath(2, 4));
  // Time for a rail to open if one were going to, so that the count of zero is not just read too
  // early.
  app.Advance(0.4);
  EXPECT_EQ(OpenPanels(), 0u);
  EXPECT_EQ(House(2, 4).StreetNumber(), -1);
}

TEST_F(RailTest, APressOnTheBorderBetweenTwoHousesSelectsOneHouseOnly) {
  // The fence strip between two houses ends exactly where the next house begins; on that line the element
  // drawn last (the house on the right) takes the press, and only it.
  const engine::Rect right = app.Find(HousePath(2, 5)).Rect().WorldRect();
  // The x is exactly the left edge of the right-hand house, at half its height, a point that both
  // neighbours could claim.
  const engine::Vec2 border{right.x, right.y + right.height / 2};
  app.PressAt(border);
  app.ReleaseAt(border);
  app.Advance(0.4);
  ASSERT_EQ(OpenPanels(), 1u);
  EXPECT_EQ(Rail()->Model(), &House(2, 5));
  int selected = 0;
  // Each selected handler adds 1. The cast is unchecked, so in this fixture handlers may hold
  // nothing but HouseSelectionHandler objects.
  for (const auto& h : handlers) selected += static_cast<brelvin::HouseSelectionHandler&>(*h).IsSelected();
  EXPECT_EQ(selected, 1);
}

TEST_F(RailTest, ARailOnAHouseBetweenNeighboursOutOfOrderStillOpens) {
  // Twelve marks for the twelve houses of the bottom street. House 4 lies between 12 and 4, so no
  // number fits, and the two entries are the neighbours' own numbers.
  WriteStreet(2, ". . . 12 . 4 . . . . . .");
  ASSERT_NE(OpenRail(2, 4), nullptr);
  EXPECT_EQ(RailNumbers(), (std::vector<int>{12, 4}));
  app.Click(RailPath() + "/EmptyButton");  // the choices still work on it
  // The house was empty already, so the empty choice has nothing to change and closes the rail.
  EXPECT_EQ(OpenPanels(), 0u);
}

TEST_F(RailTest, AnEmptyStripStillOffersTheEmptyAndRoundaboutChoices) {
  // No whole number lies between 5 and 6, and the fences on both sides of house 4 rule out a copy
  // of either neighbour, so no entry is left.
  WriteStreet(2, ". . . 5| .| 6 . . . . . .");
  ASSERT_NE(OpenRail(2, 4), nullptr);
  EXPECT_TRUE(RailNumbers().empty());
  EXPECT_EQ(Rail()->SelectedIndex(), -1);
  app.Click(RailPath() + "/Strip");  // a tap on nothing writes nothing
  EXPECT_EQ(House(2, 4).StreetNumber(), -1);
  app.Click(RailPath() + "/RoundaboutButton");
  EXPECT_TRUE(House(2, 4).IsRoundabout());
}

// An entry's look by its distance from the strip's middle.
TEST(RailItemTest, ScalesAndColoursByDistanceFromTheMiddle) {
  testing_support::HeadlessApp app;
  // The entry's template has to be registered before it can be instantiated by name below.
  brelvin::RailPrefabs::Register(app.Context().Resources());
  engine::Object& content = app.Scene().CreateObject("Content");
  content.Rect().SetPivot({0, 0.5f});
  engine::Object& entry = app.Context().Resources().Instantiate(RailController::kItemTemplate, content);
  auto* item = entry.GetComponent<brelvin::RailItemController>();
  ASSERT_NE(item, nullptr);
  item->MaxDistanceFromCenter = 20;
  item->ActiveColor = {1, 0, 0, 1};
  item->InactiveColor = {0, 0, 1, 0.5f};
  struct Case {
    float offset, scale, red;
  };
  // Up to the maximum distance of 20 both values run linearly: at 10, halfway, the scale is 1 -
  // 0.3 / 2 = 0.85 and the colour an even mix of red and blue. Beyond 20 they stay at the far end,
  // 0.7 and blue, and the sign of the offset does not matter.
  for (const Case c :
       {Case{0, 1, 1}, Case{10, 0.85f, 0.5f}, Case{20, 0.7f, 0}, Case{45, 0.7f, 0}, Case{-10, 0.85f, 0.5f}}) {
    entry.Rect().SetAnchoredPosition({c.offset, 0});
    // The look is worked out in Draw, so it has to run after each move of the entry and after the
    // flags and text are set below.
    item->Draw();
    EXPECT_NEAR(item->Layout->Rect().LocalScale().x, c.scale, 1e-5) << c.offset;
    EXPECT_NEAR(item->RailText->GetColor().r, c.red, 1e-5) << c.offset;
    EXPECT_NEAR(item->RailText->GetColor().b, 1 - c.red, 1e-5) << c.offset;
    EXPECT_EQ(item->Layout->Rect().LocalScale().z, 0) << c.offset;
  }
  item->ShowBis = true;
  item->ShowPenaltyFree = true;
  item->Content = "8";
  item->Draw();
  EXPECT_TRUE(item->BisText->Enabled());
  EXPECT_TRUE(item->PenaltyFreeImage->Enabled());
  EXPECT_EQ(item->RailText->GetText(), "8");
}

}  // namespace
}  // namespace flow_test

namespace flow_test {
namespace {

// The open rail as the player sees it: the card, the strip's numbers, and the number written in the house.
TEST_F(RailTest, TheOpenRailIsDrawnAndTheHouseShowsItsNumber) {
  ASSERT_NE(OpenRail(2, 4), nullptr);
  // The rail is already open in this picture, so opening it cannot account for a difference found
  // in the house later.
  const auto before = app.Render();
  DragStrip(1);
  app.Advance(0.5);
  const auto after = app.Render();
  app.RenderToPng(testing_support::HeadlessApp::ArtifactPath("rail-open.png"));
  ASSERT_FALSE(after.Empty());
  const engine::Rect rail = app.Find(RailPath()).Rect().WorldRect();
  const int height = after.Height();
  // World y counts up from the bottom but image rows count down from the top, so the first row of
  // a rectangle is the image height less its upper edge. In an image 100 high, a rectangle at y 20
  // with height 30 starts at row 100 - 50 = 50.
  const auto top = [&](const engine::Rect& r) { return height - static_cast<int>(r.y + r.height); };
  EXPECT_GT(testing_support::CountDiffering(after, static_cast<int>(rail.x), top(rail),
                                            static_cast<int>(rail.width), static_cast<int>(rail.height),
                                            {250, 245, 232, 255}, 24),
            500)
      << "the rail's card and numbers are drawn";
  // The house was empty before the drag and holds 7 after it: its picture changed.
  const engine::Rect house = app.Find(HousePath(2, 4)).Rect().WorldRect();
  // Counts the pixels that differ between the two pictures inside the house alone; each comparison
  // adds 0 or 1.
  int changed = 0;
  for (int y = top(house); y < top(house) + static_cast<int>(house.height); ++y)
    for (int x = static_cast<int>(house.x); x < static_cast<int>(house.x + house.width); ++x)
      changed += before.Pixel(x, y) != after.Pixel(x, y);
  EXPECT_GT(changed, 20) << "the written number shows in the house";
  EXPECT_EQ(ShownNumber(2, 4), "7");
}

}  // namespace
}  // namespace flow_test
