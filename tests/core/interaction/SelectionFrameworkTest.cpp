/*
 * Plays clicks, touches and drags on a small scene of selectable elements and checks the selection
 * that follows. A press selects an element and brings the shared frame to it; the release travels
 * through the app's global stream, where the selected element's handler hears it and opens its
 * panel. Tests also feed that stream directly to act out a release without a pointer. Selection
 * state can be read right after a press, but the frame's final size and place need time to be
 * advanced first. The later tests cover where panels land, double taps, and how a pointer handler
 * passes events on.
 */
#include "core/interaction/GlobalPointerUpEvent.h"
#include "core/layout/TrackPosition.h"
#include "engine/AppContext.h"
#include "tests/core/interaction/SelectionScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace brelvin {
namespace {

using engine::Vec2;
using testing::SelectionScene;

constexpr float kSettle = 0.4f;  // long enough for every frame and panel motion to end

class SelectionFrameworkTest : public ::testing::Test {
 protected:
  // Declared first because members are initialised in order and the four references below are
  // built from it.
  SelectionScene s;
  SelectableItem& a = s.AddElement("A", {100, 200});
  SelectableItem& b = s.AddElement("B", {330, 200});
  testing::BoxSelectionHandler& ha = s.AddHandler(a);
  testing::BoxSelectionHandler& hb = s.AddHandler(b);

  void SetUp() override { s.app->Frame(); }
  Vec2 At(const SelectableItem& item) { return s.app->CenterOf(s.PathOf(item)); }
};

TEST_F(SelectionFrameworkTest, APressSelectsAndTheReleaseOpensThePanelOnce) {
  s.app->Press(s.PathOf(a));
  EXPECT_TRUE(ha.IsSelected());
  EXPECT_EQ(s.step.current, &ha);
  EXPECT_EQ(ha.opened, 0) << "nothing opens before the release";
  s.app->Advance(kSettle);
  // 80 wide, 17.5 beyond on each side, and 20 more while pressed.
  EXPECT_NEAR(s.SizeOfIndicator().x, 135, 1e-3);
  EXPECT_NEAR(s.PositionOfIndicator().x, At(a).x, 1e-3);
  EXPECT_NEAR(s.PositionOfIndicator().y, At(a).y, 1e-3);

  // The release reaches the global stream once (from the element): one opening.
  s.app->Release(s.PathOf(a));
  EXPECT_EQ(ha.opened, 1);
  EXPECT_EQ(s.OpenPanels(), 1u);
  s.app->Advance(kSettle);
  // The 20 added for the press is gone: 80 + 2 * 17.5 = 115.
  EXPECT_NEAR(s.SizeOfIndicator().x, 115, 1e-3) << "the frame settles to the element's size";
  GlobalPointerUpEvent::Add(s.app->Context(), nullptr);  // later releases do nothing while the panel is open
  EXPECT_EQ(ha.opened, 1);
}

TEST_F(SelectionFrameworkTest, ASecondPressEndsTheSelectionAndTheFrameShrinksAway) {
  s.app->Click(s.PathOf(a));
  ASSERT_EQ(s.OpenPanels(), 1u);
  s.app->Advance(kSettle);
  // The press alone deselects, closes the panel and clears the current handler; the release that
  // completes the click finds nothing to open. The frame is the one part that takes time to go.
  s.app->Click(s.PathOf(a));
  EXPECT_FALSE(ha.IsSelected());
  EXPECT_EQ(s.OpenPanels(), 0u);
  EXPECT_EQ(s.step.current, nullptr);
  EXPECT_EQ(ha.opened, 1) << "the release after the closing press opens nothing";
  EXPECT_TRUE(s.step.indicator->GetObject().ActiveSelf()) << "it shrinks first";
  s.app->Advance(kSettle);
  EXPECT_FALSE(s.step.indicator->GetObject().ActiveSelf());
  EXPECT_EQ(s.SizeOfIndicator(), (Vec2{0, 0}));
}

TEST_F(SelectionFrameworkTest, APressElsewhereMovesTheSelectionAndTheFrameGlides) {
  s.app->Click(s.PathOf(a));
  s.app->Advance(kSettle);
  ASSERT_EQ(s.OpenPanels(), 1u);
  s.app->Press(s.PathOf(b));
  EXPECT_FALSE(ha.IsSelected());
  EXPECT_TRUE(hb.IsSelected());
  EXPECT_EQ(s.OpenPanels(), 0u) << "the first panel closes";
  // On its way: between the two elements, never shrunk to nothing.
  s.app->Frame();
  const float x = s.PositionOfIndicator().x;
  EXPECT_GT(x, At(a).x);
  EXPECT_LT(x, At(b).x);
  // The frame goes from 115 wide around A towards 135 around the pressed B. One that closed and
  // opened again would start from 0, so more than 100 shows a single glide.
  EXPECT_GT(s.SizeOfIndicator().x, 100);
  s.app->Release(s.PathOf(b));
  EXPECT_EQ(hb.opened, 1);
  s.app->Advance(kSettle);
  EXPECT_NEAR(s.PositionOfIndicator().x, At(b).x, 1e-3);
}

TEST_F(SelectionFrameworkTest, ThePressAndTheEnterOfOneTouchCountOnce) {
  // A finger lands on the element: the event system sends it an enter (button held) and a press, at one
  // position, in one frame.
  s.app->Platform().TouchDown(0, At(a));
  s.app->Frame();
  EXPECT_TRUE(ha.IsSelected()) << "a second report of the same press would have ended the selection";
  s.app->Platform().TouchUp(0, At(a));
  s.app->Frame();
  EXPECT_EQ(ha.opened, 1);
}

// Together with the touch test above, this bounds what counts as a repeat: two reports in one
// frame are one press, a later click on the same pixel is a new one. The three clicks select,
// deselect and select again.
TEST_F(SelectionFrameworkTest, AnotherPressAtTheSameSpotIsANewPress) {
  // A mouse clicks the same pixel again to close what it opened.
  s.app->Click(s.PathOf(a));
  ASSERT_EQ(ha.opened, 1);
  s.app->Click(s.PathOf(a));
  EXPECT_FALSE(ha.IsSelected());
  EXPECT_EQ(s.OpenPanels(), 0u);
  s.app->Click(s.PathOf(a));
  EXPECT_TRUE(ha.IsSelected()) << "and once more opens it again";
  EXPECT_EQ(ha.opened, 2);
}

TEST_F(SelectionFrameworkTest, ThePointerLockKeepsOtherElementsFromBeingSelected) {
  s.app->Click(s.PathOf(a));
  PointerLocker::Instance(s.app->Context()).Lock();
  // A second Lock adds nothing: the single Unlock below frees the pointer.
  PointerLocker::Instance(s.app->Context()).Lock();
  s.app->Click(s.PathOf(b));
  EXPECT_FALSE(hb.IsSelected());
  EXPECT_TRUE(ha.IsSelected());
  EXPECT_EQ(s.OpenPanels(), 1u);
  s.app->Click(s.PathOf(a));
  EXPECT_FALSE(ha.IsSelected()) << "the selected element can still be closed";
  PointerLocker::Instance(s.app->Context()).Unlock();
  EXPECT_FALSE(PointerLocker::Instance(s.app->Context()).IsLocked()) << "locks are not counted";
  s.app->Click(s.PathOf(b));
  EXPECT_TRUE(hb.IsSelected());
}

TEST_F(SelectionFrameworkTest, APressOnTheBackgroundEndsTheSelection) {
  s.app->Click(s.PathOf(a));
  s.app->Click("Canvas/Background");
  EXPECT_FALSE(ha.IsSelected());
  EXPECT_EQ(s.OpenPanels(), 0u);
}

TEST_F(SelectionFrameworkTest, TheSelectorPanelMakersOpenTheirOwnTemplate) {
  for (const bool generic : {false, true}) {
    SCOPED_TRACE(generic ? "generic" : "filled or empty");
    // Has to be set before the click that opens the panel. The second click of each turn ends the
    // selection; without it the next turn's click would close a panel instead of opening one.
    ha.genericPanel = generic;
    s.app->Click(s.PathOf(a));
    ASSERT_NE(ha.panel, nullptr);
    EXPECT_EQ(ha.panel->GetObject().Name(), generic ? "GenericSelectorPanel" : "FilledOrEmptySelectorPanel");
    EXPECT_EQ(ha.panel->GetObject().Parent(), s.step.panels);
    s.app->Click(s.PathOf(a));  // ends the selection
    s.app->Advance(kSettle);
    EXPECT_EQ(s.OpenPanels(), 0u);
  }
}

// An open panel is what stops the handler acting on releases. With none, the listener stays and
// the count goes 1, 2, 3 for the two releases fed by hand and the real one.
TEST_F(SelectionFrameworkTest, AHandlerThatOpensNoPanelActsAgainAtEachRelease) {
  ha.opensPanel = false;
  s.app->Press(s.PathOf(a));
  GlobalPointerUpEvent::Add(s.app->Context(), nullptr);
  EXPECT_EQ(ha.opened, 1);
  GlobalPointerUpEvent::Add(s.app->Context(), nullptr);
  EXPECT_EQ(ha.opened, 2);
  // A real release reaches the stream once (the element reports it; the frame handler leaves it to the
  // element), so with no panel to stop it the handler acts once more.
  s.app->Release(s.PathOf(a));
  EXPECT_EQ(ha.opened, 3);
}

TEST_F(SelectionFrameworkTest, ASelectionMadeAgainListensToTheReleaseOnce) {
  // The release listener of an earlier selection that opened no panel goes when the element is selected
  // again; otherwise each release would act once per earlier selection.
  ha.opensPanel = false;
  s.app->Press(s.PathOf(a));
  GlobalPointerUpEvent::Add(s.app->Context(), nullptr);
  ASSERT_EQ(ha.opened, 1);
  s.app->Press(s.PathOf(b));
  ASSERT_FALSE(ha.IsSelected());
  s.app->Release(s.PathOf(b));
  s.app->Press(s.PathOf(a));
  ASSERT_TRUE(ha.IsSelected());
  // Read just before the release, so whatever the releases in between did does not matter. A
  // listener left over from the first selection would bring the count to before + 2.
  const int before = ha.opened;
  GlobalPointerUpEvent::Add(s.app->Context(), nullptr);
  EXPECT_EQ(ha.opened, before + 1);
}

// Entering B with the touch still down works as a press on it, so A is deselected on the way and
// the release, which comes on B, opens B's panel alone.
TEST_F(SelectionFrameworkTest, ATouchSlidingOntoTheNextElementSelectsIt) {
  s.app->DragFromTo(At(a), At(b), 8);
  EXPECT_FALSE(ha.IsSelected());
  EXPECT_TRUE(hb.IsSelected());
  EXPECT_EQ(s.step.current, &hb);
  EXPECT_EQ(hb.opened, 1);
  EXPECT_EQ(s.OpenPanels(), 1u);
}

TEST_F(SelectionFrameworkTest, AClosedFrameGrowsFromNothingAndACloseCutShortKeepsItShowing) {
  s.app->Press(s.PathOf(a));
  EXPECT_TRUE(s.step.indicator->GetObject().ActiveSelf());
  EXPECT_NEAR(s.PositionOfIndicator().x, At(a).x, 1e-3) << "a closed frame appears on the element at once";
  EXPECT_LT(s.SizeOfIndicator().x, 135) << "and grows";
  s.app->Release(s.PathOf(a));
  s.app->Advance(kSettle);

  // MoveTo overtakes the closing before its motion ends. The closing still completes, so a caller
  // waiting on it is not left hanging, but it no longer hides the frame. The final width is the
  // 100 given to MoveTo, with no margin added.
  auto closing = s.step.indicator->Close();
  s.step.indicator->MoveTo(At(b), {100, 100});
  s.app->Advance(kSettle);
  EXPECT_TRUE(closing.IsCompleted());
  EXPECT_TRUE(s.step.indicator->GetObject().ActiveSelf());
  EXPECT_NEAR(s.SizeOfIndicator().x, 100, 1e-3);
}

TEST_F(SelectionFrameworkTest, APanelCloseRequestEndsTheSelection) {
  s.app->Click(s.PathOf(a));
  ASSERT_NE(ha.panel, nullptr);
  s.app->Advance(kSettle);
  // The box is empty (index 0): pressing the filled option chooses it, pressing it again confirms.
  const std::string filled = s.PathOf(*ha.panel) + "/Options/Item 1";
  s.app->Click(filled);
  EXPECT_EQ(ha.value, 1);
  EXPECT_EQ(s.OpenPanels(), 1u) << "the panel stays open through a change";
  // The option is already chosen, so this press changes no value and asks for the panel to close;
  // the handler answers by ending its own selection, not just by removing the panel.
  s.app->Click(filled);
  EXPECT_FALSE(ha.IsSelected());
  EXPECT_EQ(s.OpenPanels(), 0u);
  EXPECT_EQ(ha.value, 1);
}

// The panel sits at its anchor, mirrored through the frame's centre for an element in the upper part of the
// screen when the handler asks for it.
TEST(PanelPlacementTest, UpperElementsGetTheirPanelOnTheOtherSide) {
  struct Case {
    const char* what;
    Vec2 element;
    // Share of the screen's height above which the panel is mirrored. At 0.65 the element at 300
    // keeps its panel 60 above and the one at 650 gets it 60 below; with 1 the limit is the top
    // edge, so 650 stays unmirrored.
    float limitScreenRatio;
    float expectedPanelYFromElement;
  };
  const std::vector<Case> cases = {
      {"lower element, ratio 0.65", {225, 300}, 0.65f, 60},
      {"upper element, ratio 0.65", {225, 650}, 0.65f, -60},
      {"upper element, ratio 1", {225, 650}, 1, 60},
  };
  for (const Case& c : cases) {
    SelectionScene s;
    auto& item = s.AddElement("Element", c.element);
    auto& handler = s.AddHandler(item, c.limitScreenRatio);
    s.app->Frame();
    s.app->Click(s.PathOf(item));
    ASSERT_NE(handler.panel, nullptr) << c.what;
    s.app->Frame();
    const auto panel = handler.panel->Rect().Position();
    const auto element = item.Rect().Position();
    EXPECT_NEAR(panel.y - element.y, c.expectedPanelYFromElement, 1e-3) << c.what;
    EXPECT_NEAR(panel.x, element.x, 1e-3) << c.what;
    auto* tracker = handler.panel->GetComponent<TrackPosition>();
    ASSERT_NE(tracker, nullptr);
    EXPECT_EQ(tracker->Anchor(), item.SelectionPanelRect());
  }
}

TEST(PanelPlacementTest, APanelNearTheScreenEdgeIsKeptOnScreen) {
  SelectionScene s;
  auto& item = s.AddElement("Element", {20, 300});
  auto& handler = s.AddHandler(item);
  s.app->Frame();
  s.app->Click(s.PathOf(item));
  ASSERT_NE(handler.panel, nullptr);
  s.app->Frame();
  const auto r = handler.panel->Rect().WorldRect();
  // Centred on x = 20, a panel wider than 40 would start left of the screen. It is moved right
  // until its edge is at 0, so it no longer sits centred on its element.
  EXPECT_NEAR(r.x, 0, 1e-3) << "the panel's left edge lands on the screen's";
}

class DoubleTapTest : public ::testing::Test {
 protected:
  SelectionScene s;
  PointerHandler* handler = nullptr;
  int doubleTaps = 0;
  void SetUp() override {
    auto& o = s.sheet->AddChild("Tappable");
    o.Rect().SetSizeDelta({100, 100});
    o.AddComponent<engine::Image>();
    handler = &o.AddComponent<PointerHandler>();
    handler->EnableDoubleTap();
    handler->DoubleTap->Add([this] { ++doubleTaps; });
    s.app->Frame();
  }
  void Tap() { s.app->Click("Canvas/Sheet/Tappable"); }
};

// Gaps of 0.1 and 0.2 seconds make a pair, and 0.35 of quiet clears the count. The third press
// comes right after the second and has no effect, so a fast triple tap acts once.
TEST_F(DoubleTapTest, TwoPressesWithinTheWindowAreOneDoubleTap) {
  Tap();
  s.app->Advance(0.1);
  Tap();
  EXPECT_EQ(doubleTaps, 1);
  Tap();
  EXPECT_EQ(doubleTaps, 1) << "a third press in the window is not another";
  s.app->Advance(0.35);
  EXPECT_EQ(handler->TapCount(), 0) << "after a quiet window the count starts again";
  Tap();
  EXPECT_EQ(doubleTaps, 1);
  s.app->Advance(0.2);
  Tap();
  EXPECT_EQ(doubleTaps, 2);
}

// The 0.4 pause lets the first count lapse, so the second press starts a new pair instead of
// completing one.
TEST_F(DoubleTapTest, PressesFurtherApartAreNot) {
  Tap();
  s.app->Advance(0.4);
  Tap();
  EXPECT_EQ(doubleTaps, 0);
}

// Presses, releases and clicks handed to the ancestors' receivers.
struct Recorder : engine::Component,
                  engine::IPointerDownHandler,
                  engine::IPointerUpHandler,
                  engine::IPointerClickHandler {
  std::vector<std::string> heard;
  void OnPointerDown(engine::PointerEventData&) override { heard.push_back("down"); }
  void OnPointerUp(engine::PointerEventData&) override { heard.push_back("up"); }
  void OnPointerClick(engine::PointerEventData&) override { heard.push_back("click"); }
};

TEST(PointerHandlerTest, PropagatesToTheAncestorsWhenAskedAndFeedsTheGlobalRelease) {
  SelectionScene s;
  auto& outer = s.sheet->AddChild("Outer");
  auto& recorder = outer.AddComponent<Recorder>();
  auto& inner = outer.AddChild("Inner");
  inner.Rect().SetSizeDelta({100, 100});
  inner.AddComponent<engine::Image>();
  auto& handler = inner.AddComponent<PointerHandler>();
  int globalUps = 0;
  // Counts releases that carry event data; an empty optional adds 0.
  auto sub =
      GlobalPointerUpEvent::OnPointerUpObservable(s.app->Context())
          .Subscribe([&](const std::optional<engine::PointerEventData>& e) { globalUps += e ? 1 : 0; });
  std::vector<std::string> order;
  handler.PointerDownEvent.Add([&](PointerHandler&) { order.push_back("event"); });
  handler.PointerDown.Add([&] { order.push_back("listeners"); });
  auto downSub = handler.PointerDownObservable().Subscribe(
      [&](const engine::PointerEventData&) { order.push_back("stream"); });
  s.app->Frame();

  s.app->Click("Canvas/Sheet/Outer/Inner");
  EXPECT_TRUE(recorder.heard.empty()) << "nothing goes up unless asked";
  EXPECT_EQ(globalUps, 0);
  EXPECT_EQ(order, (std::vector<std::string>{"event", "listeners", "stream"}));

  // Two separate switches, both off until set: Propagate hands presses, releases and clicks to the
  // receivers above, and the other feeds the release to the app's stream.
  handler.Propagate = true;
  handler.GenerateGlobalSelectableOpenEvent = true;
  s.app->Click("Canvas/Sheet/Outer/Inner");
  EXPECT_EQ(recorder.heard, (std::vector<std::string>{"down", "up", "click"}));
  EXPECT_EQ(globalUps, 1);
}

}  // namespace
}  // namespace brelvin
