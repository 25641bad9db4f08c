/*
 * Runs the screen-fitting and wrapping UI components in a headless app and checks the scales,
 * anchors and positions they produce. ScreenFixture owns the app and its root canvas; Start has to
 * run before Box can add anything below that canvas. Most tests then attach a component, set its
 * fields, run a frame and read the rectangle back. The tracker's placement is also read with no
 * frame in between, and the wrap tests force a layout rebuild instead. Several tests disable the
 * component as well, to see what it leaves behind.
 */
#include "core/layout/CenterWrapLayoutGroup.h"
#include "core/layout/FitCanvasScaler.h"
#include "core/layout/FitScaleToParent.h"
#include "core/layout/SafeArea.h"
#include "core/layout/ScreenFitter.h"
#include "core/layout/TrackPosition.h"
#include "core/layout/WrapLayoutGroup.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace brelvin {
namespace {

using engine::Rect;
using engine::Vec2;

// A headless app on a screen of the given size with a root canvas at scale 1: canvas units are pixels.
class ScreenFixture : public ::testing::Test {
 protected:
  // May be called again within a test, as the canvas scaler test does for each screen size. That
  // replaces the app and repoints canvasObject and canvas, so references taken from the earlier
  // app must not be used afterwards.
  void Start(int width, int height) {
    testing_support::HeadlessApp::Options options;
    options.screen = {width, height};
    app = std::make_unique<testing_support::HeadlessApp>(options);
    canvasObject = &app->Scene().CreateObject("Canvas");
    canvas = &canvasObject->AddComponent<engine::Canvas>();
    app->Frame();
  }
  void TearDown() override { app.reset(); }

  // Anchors keep their defaults here; a caller that needs others sets them afterwards, as Build
  // does.
  engine::Object& Box(const std::string& name, engine::Object& parent, Vec2 size, Vec2 pivot = {0.5f, 0.5f}) {
    auto& o = parent.AddChild(name);
    o.Rect().SetPivot(pivot);
    o.Rect().SetSizeDelta(size);
    return o;
  }

  std::unique_ptr<testing_support::HeadlessApp> app;
  // Non-owning, and null until Start has run.
  engine::Object* canvasObject = nullptr;
  engine::Canvas* canvas = nullptr;
};

// Empty on purpose: the subclass only gives these tests a suite name of their own.
class FitCanvasScalerTest : public ScreenFixture {};

TEST_F(FitCanvasScalerTest, ScalesToTheWidthUpToTheTargetRatio) {
  struct Case {
    int width, height;
    float expected;
  };
  // The expected scale works out as min(width, height * 0.5625) / 800. At 1080 x 1920 the ratio is
  // exactly the target, giving 1080 / 800 = 1.35. 1536 x 2048 is wider than the target, so only
  // 2048 * 0.5625 = 1152 of its width counts, giving 1.44. The narrow 800 x 1600 uses its full
  // width and gives 1.
  for (const Case& c : std::vector<Case>{{1080, 1920, 1.35f}, {1536, 2048, 1.44f}, {800, 1600, 1.0f}}) {
    Start(c.width, c.height);
    auto& scaler = canvasObject->AddComponent<FitCanvasScaler>();
    scaler.setTargetRatio(0.5625f);
    app->Frame();
    EXPECT_NEAR(canvas->ScaleFactor(), c.expected, 1e-4) << c.width << " x " << c.height;
    // The scale is read back with no frame in between, so disabling has to restore it at once.
    scaler.SetEnabled(false);
    EXPECT_EQ(canvas->ScaleFactor(), 1.0f) << "disabling gives the UI its own scale back";
  }
}

class FitScaleToParentTest : public ScreenFixture {};

TEST_F(FitScaleToParentTest, ShrinksToFitAndNeverEnlarges) {
  struct Case {
    Vec2 parent, object, margins;
    float expected;
  };
  Start(1080, 1920);
  // The scale is the smaller of parent / (object + margin) over the two axes, capped at 1. The
  // margin is added to the object, not taken from the parent: 500 / (400 + 225) = 0.8, and
  // vertically 100 / (200 + 50) = 0.4. A parent of 500 without margins would allow 1.25, which the
  // cap holds at 1.
  for (const Case& c : std::vector<Case>{{{300, 600}, {400, 200}, {0, 0}, 0.75f},
                                         {{500, 600}, {400, 200}, {0, 0}, 1.0f},
                                         {{500, 600}, {400, 200}, {100, 0}, 1.0f},
                                         {{500, 600}, {400, 200}, {225, 0}, 0.8f},
                                         {{900, 100}, {400, 200}, {0, 50}, 0.4f}}) {
    auto& parent = Box("Parent", *canvasObject, c.parent);
    auto& block = Box("Block", parent, c.object);
    auto& fit = block.AddComponent<FitScaleToParent>();
    fit.horizontalMargin = c.margins.x;
    fit.verticalMargin = c.margins.y;
    app->Frame();
    EXPECT_NEAR(block.Rect().LocalScale().x, c.expected, 1e-5) << c.parent.x << " x " << c.parent.y;
    EXPECT_NEAR(block.Rect().LocalScale().y, c.expected, 1e-5);
    fit.SetEnabled(false);
    EXPECT_EQ(block.Rect().LocalScale().x, 1.0f);
    // Each case builds its own parent, so the old one is removed before the next is added to the
    // same canvas.
    app->Scene().Destroy(parent);
  }
}

class SafeAreaTest : public ScreenFixture {};

TEST_F(SafeAreaTest, AnchorsThePanelToTheArea) {
  Start(1080, 1920);
  auto& panel = Box("Safe", *canvasObject, {0, 0});
  auto& area = panel.AddComponent<SafeArea>();
  area.TestRect = {0, 100, 1080, 1720};
  app->Frame();
  // The anchors are the area's edges as fractions of the screen, with y counted from the bottom.
  // The area runs from 100 to 100 + 1720 = 1820 of 1920, which leaves 100 pixels free below and
  // above it.
  EXPECT_NEAR(panel.Rect().AnchorMin().x, 0, 1e-6);
  EXPECT_NEAR(panel.Rect().AnchorMin().y, 100.0f / 1920, 1e-6);
  EXPECT_NEAR(panel.Rect().AnchorMax().x, 1, 1e-6);
  EXPECT_NEAR(panel.Rect().AnchorMax().y, 1820.0f / 1920, 1e-6);
  EXPECT_EQ(area.LastSafeArea, (Rect{0, 100, 1080, 1720}));

  // Without a test area, the device's: the headless screen reports its notch.
  area.TestRect = {0, 0, 0, 0};
  app->Platform().SetSafeArea(Rect{40, 0, 1000, 1920});
  app->Frame();
  EXPECT_NEAR(panel.Rect().AnchorMin().x, 40.0f / 1080, 1e-6);
  EXPECT_NEAR(panel.Rect().AnchorMax().x, 1040.0f / 1080, 1e-6);
  EXPECT_NEAR(panel.Rect().AnchorMax().y, 1, 1e-6);
}

class TrackPositionTest : public ScreenFixture {
 protected:
  void SetUp() override { Start(1080, 1920); }
  // A target of `size` with `pivot`, tracking an anchor at `anchorAt`.
  TrackPosition& Track(Vec2 anchorAt, Vec2 size, Vec2 pivot, Vec2 delta, bool keepOnScreen = true,
                       bool trackSize = true) {
    auto& anchor = Box("Anchor", *canvasObject, {10, 10});
    anchor.Rect().SetPosition(anchorAt);
    auto& target = Box("Panel", *canvasObject, size, pivot);
    auto& tracker = target.AddComponent<TrackPosition>();
    // Options go in before the target and the anchor, because tests read the position as soon as
    // Track returns, without running a frame.
    tracker.KeepOnScreen = keepOnScreen;
    tracker.TrackTargetSize = trackSize;
    tracker.Delta = delta;
    tracker.SetTarget(&target.Rect());
    tracker.SetAnchor(&anchor.Rect());
    return tracker;
  }
};

TEST_F(TrackPositionTest, KeepsTheTargetOnScreen) {
  struct Case {
    const char* what;
    Vec2 anchor, size, pivot, delta;
    bool keepOnScreen;
    Vec2 expected;  // the target's pivot in pixels
  };
  // The pivot may range from pivot * size to screen - (1 - pivot) * size on each axis. For a 200 x
  // 100 target with a centred pivot that is 100 to 980 across and 50 to 1870 up; with a top-right
  // pivot it is 200 to 1080 and 100 to 1920. An anchor at x = 1000 therefore gives 980 in the
  // first case and would stay at 1000 in the second.
  const std::vector<Case> cases = {
      {"inside", {540, 960}, {200, 100}, {0.5f, 0.5f}, {0, 0}, true, {540, 960}},
      {"with a delta", {540, 960}, {200, 100}, {0.5f, 0.5f}, {30, -40}, true, {570, 920}},
      {"past the left edge", {50, 960}, {200, 100}, {0.5f, 0.5f}, {0, 0}, true, {100, 960}},
      {"past the right edge", {1000, 960}, {200, 100}, {0.5f, 0.5f}, {0, 0}, true, {980, 960}},
      {"past the bottom", {540, 20}, {200, 100}, {0.5f, 0.5f}, {0, 0}, true, {540, 50}},
      {"past the top", {540, 1900}, {200, 100}, {0.5f, 0.5f}, {0, 0}, true, {540, 1870}},
      {"past a corner", {1070, 1910}, {200, 100}, {0.5f, 0.5f}, {0, 0}, true, {980, 1870}},
      {"not kept on screen", {50, 960}, {200, 100}, {0.5f, 0.5f}, {0, 0}, false, {50, 960}},
      // The left and bottom edges land on the screen edge whatever the pivot.
      {"bottom-left pivot past the left", {-50, 960}, {200, 100}, {0, 0}, {0, 0}, true, {0, 960}},
      {"top-right pivot past the bottom", {540, 30}, {200, 100}, {1, 1}, {0, 0}, true, {540, 100}},
      {"top-right pivot past the right", {1100, 960}, {200, 100}, {1, 1}, {0, 0}, true, {1080, 960}},
      {"top-right pivot inside", {1070, 960}, {200, 100}, {1, 1}, {0, 0}, true, {1070, 960}},
  };
  for (const Case& c : cases) {
    auto& tracker = Track(c.anchor, c.size, c.pivot, c.delta, c.keepOnScreen);
    const auto p = tracker.Target()->Position();
    EXPECT_NEAR(p.x, c.expected.x, 1e-3) << c.what;
    EXPECT_NEAR(p.y, c.expected.y, 1e-3) << c.what;
    // The anchor is reached through the tracker, so it has to go first. The second call removes
    // the target too, since the tracker sits on it.
    app->Scene().Destroy(tracker.Anchor()->GetObject());
    app->Scene().Destroy(tracker.GetObject());
    app->Frame();
  }
}

TEST_F(TrackPositionTest, TestsOnlyThePivotWhenNotTrackingTheSize) {
  // 150 from the right edge: the pivot is on screen, the right half of the rectangle is not, and that is
  // left alone.
  auto& tracker = Track({1000, 960}, {400, 100}, {0.5f, 0.5f}, {0, 0}, true, false);
  // The rectangle reaches 1000 + 200 = 1200 on a 1080-wide screen. With the size tracked, the
  // pivot would be held at 880.
  EXPECT_NEAR(tracker.Target()->Position().x, 1000, 1e-3);
}

TEST_F(TrackPositionTest, FollowsItsAnchorAndReportsWhetherItSitsOnIt) {
  int inEvents = 0, outEvents = 0;
  auto& tracker = Track({300, 400}, {100, 100}, {0.5f, 0.5f}, {0, 0});
  // The handlers are added after Track has placed the target, so that first placement isn't
  // counted. The totals below cover later changes only: out once when the delta is set, in once
  // when it is cleared.
  tracker.OnInPosition.Add([&] { ++inEvents; });
  tracker.OnOutOfPosition.Add([&] { ++outEvents; });
  EXPECT_TRUE(tracker.InPosition());
  tracker.Anchor()->SetPosition(Vec2{500, 600});
  app->Frame();
  EXPECT_NEAR(tracker.Target()->Position().x, 500, 1e-3);
  EXPECT_NEAR(tracker.Target()->Position().y, 600, 1e-3);
  tracker.Delta = {0, 20};
  tracker.Anchor()->SetPosition(Vec2{510, 600});
  app->Frame();
  EXPECT_FALSE(tracker.InPosition()) << "a tracker with a delta is out of position";
  EXPECT_EQ(outEvents, 1);
  tracker.Delta = {0, 0};
  tracker.Target()->SetSizeDelta({120, 100});  // a resize is followed too
  app->Frame();
  EXPECT_TRUE(tracker.InPosition());
  EXPECT_EQ(inEvents, 1);

  tracker.SetEnabled(false);
  tracker.Anchor()->SetPosition(Vec2{100, 100});
  app->Frame();
  // 510 is the anchor's last position before the tracker was disabled; the later move to 100 must
  // not show.
  EXPECT_NEAR(tracker.Target()->Position().x, 510, 1e-3) << "a disabled tracker stays where it is";
}

class ScreenFitterTest : public ScreenFixture {};

TEST_F(ScreenFitterTest, PushesTheElementBackInsideTheScreen) {
  struct Case {
    const char* what;
    float x, width, leftMargin, rightMargin;
    float expectedX;
  };
  Start(1080, 1920);
  // Elements are centred on x, so the edges lie half a width to either side. Into the right
  // margin: 960 + 100 = 1060 passes 1080 - 30 = 1050 by 10, giving 950. Into the left margin: 110
  // - 100 = 10 falls 10 short of 20, giving 120. The 1200-wide element ends at 1140, moves left by
  // 60 to 480, and still sticks out on the left.
  const std::vector<Case> cases = {
      {"inside", 540, 200, 0, 0, 540},
      {"over the right edge", 1000, 200, 0, 0, 980},
      {"over the left edge", 50, 200, 0, 0, 100},
      {"into the right margin", 960, 200, 0, 30, 950},
      {"into the left margin", 110, 200, 20, 0, 120},
      {"wider than the screen", 540, 1200, 0, 0, 480},  // the right edge wins
  };
  for (const Case& c : cases) {
    auto& element = Box("Element", *canvasObject, {c.width, 80});
    auto& fitter = element.AddComponent<ScreenFitter>();
    // This is the rest position: the fitter works from it, and disabling the fitter must bring the
    // element back to it.
    fitter.SetInitialPosition({c.x, 300});
    fitter.LeftMargin = c.leftMargin;
    fitter.RightMargin = c.rightMargin;
    // Comes after the margins are assigned, so that the frame below fits the element with the new
    // values.
    fitter.SetDirty();
    app->Frame();
    EXPECT_NEAR(element.Rect().Position().x, c.expectedX, 1e-3) << c.what;
    EXPECT_NEAR(element.Rect().Position().y, 300, 1e-3) << c.what;
    fitter.SetEnabled(false);
    EXPECT_NEAR(element.Rect().Position().x, c.x, 1e-3) << "disabled, it goes back to rest: " << c.what;
    app->Scene().Destroy(element);
  }
}

class WrapLayoutTest : public ScreenFixture {
 protected:
  void SetUp() override { Start(1080, 1920); }

  // Four 100 x 50 children in a group below a 300-wide parent, spacing (10, 10).
  template <typename Group>
  Group& Build() {
    auto& parent = Box("Parent", *canvasObject, {300, 400});
    // The pivot and anchors are at the top centre, so when the group changes its height its top
    // edge stays put and it grows downwards.
    group = &Box("Group", parent, {300, 100}, {0.5f, 1});
    group->Rect().SetAnchors({0.5f, 1}, {0.5f, 1});
    for (int i = 0; i < 4; ++i) Box("Child " + std::to_string(i), *group, {100, 50});
    auto& g = group->AddComponent<Group>();
    g.Spacing = {10, 10};
    // Lays the group out at once, after the spacing is set, so tests can read offsets without
    // running a frame.
    engine::LayoutPass::ForceRebuildNow(group->Rect());
    return g;
  }
  // The child's left and top offsets inside the group.
  Vec2 Offset(int i) const {
    // World y points up, so the top offset is the group's yMax minus the child's, and it grows
    // towards lower rows. Build must have set group first.
    const Rect g = group->Rect().WorldRect();
    const Rect c = group->Child(static_cast<std::size_t>(i)).Rect().WorldRect();
    return {c.x - g.x, g.yMax() - c.yMax()};
  }
  engine::Object* group = nullptr;
};

TEST_F(WrapLayoutTest, WrapsIntoRowsAndSizesItself) {
  Build<WrapLayoutGroup>();
  // Two children take 100 + 10 + 100 = 210 of the 300. A third would end at 320, so it wraps to a
  // row that starts 50 + 10 = 60 down.
  const std::vector<Vec2> expected{{0, 0}, {110, 0}, {0, 60}, {110, 60}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Offset(i).x, expected[i].x, 1e-3) << "child " << i;
    EXPECT_NEAR(Offset(i).y, expected[i].y, 1e-3) << "child " << i;
  }
  EXPECT_NEAR(group->Rect().Width(), 300, 1e-3);
  // Each row counts its spacing, the last one included: 2 * (50 + 10) = 120.
  EXPECT_NEAR(group->Rect().Height(), 120, 1e-3);
}

TEST_F(WrapLayoutTest, CenteredRowsShiftByHalfTheirSlack) {
  Build<CenterWrapLayoutGroup>();
  // A row is 210 wide in a group of 300, so half of the remaining 90 shifts it by 45. The second
  // child follows at 45 + 110 = 155.
  const std::vector<Vec2> expected{{45, 0}, {155, 0}, {45, 60}, {155, 60}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Offset(i).x, expected[i].x, 1e-3) << "child " << i;
    EXPECT_NEAR(Offset(i).y, expected[i].y, 1e-3) << "child " << i;
  }
}

TEST_F(WrapLayoutTest, AChildWiderThanTheRowStartsARowOfItsOwn) {
  auto& g = Build<CenterWrapLayoutGroup>();
  // The child is resized after Build has already laid the group out, so a second layout has to be
  // asked for.
  group->Child(0).Rect().SetSizeDelta({320, 50});
  g.ForceLayoutUpdate();
  // An empty first row, then the wide child alone in its row (centred: (300 - 320) / 2), then children 1 and
  // 2 (a row ending at 210), then child 3 alone (ending at 100).
  const std::vector<Vec2> expected{{-10, 10}, {45, 70}, {155, 70}, {100, 130}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_NEAR(Offset(i).x, expected[i].x, 1e-3) << "child " << i;
    EXPECT_NEAR(Offset(i).y, expected[i].y, 1e-3) << "child " << i;
  }
  // The empty first row has no height but still adds its spacing, which also puts the wide child
  // at 10: 10 + 3 * (50 + 10) = 190.
  EXPECT_NEAR(group->Rect().Height(), 190, 1e-3);
}

}  // namespace
}  // namespace brelvin
