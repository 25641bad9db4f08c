/*
 * Checks the rect arithmetic of UI objects: anchors, pivot, offsets, scale and rotation, from
 * local units to screen pixels and back. The fixture fixes a 1080 x 1920 screen at scale factor
 * 1.35, which makes the canvas 800 units wide, and the tests add rects under it and compare them
 * with values worked out by hand. Later tests change a rect, an ancestor or the canvas and read
 * again, to see that world data is brought up to date and that the scene is marked dirty just for
 * real changes.
 */
#include "UiTestScene.h"

#include <gmock/gmock.h>

namespace {

using engine::Rect;
using engine::Vec2;
using engine::Vec3;

constexpr float kEps = 1e-3f;

void ExpectRect(const Rect& actual, const Rect& expected) {
  EXPECT_NEAR(actual.x, expected.x, kEps);
  EXPECT_NEAR(actual.y, expected.y, kEps);
  EXPECT_NEAR(actual.width, expected.width, kEps);
  EXPECT_NEAR(actual.height, expected.height, kEps);
}

// Inputs for one rect directly under the canvas, with the result they should give. In the centred
// case, 100 x 50 units become 135 x 67.5 px around the screen centre (540, 960), so the lower-left
// corner is at 540 - 67.5 = 472.5 and 960 - 33.75 = 926.25.
struct RectCase {
  const char* name;
  // Between separate anchors the size delta is added to the stretched span: -20 on the full width
  // gives (800 - 20) * 1.35 = 1053 px.
  Vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
  Vec3 scale;
  float rotation;
  // For a turned rect this is the upright box around it, so a quarter turn swaps the sides to 67.5
  // x 135.
  Rect expectedWorld;  // screen pixels, on a 1080 x 1920 screen at scale factor 1.35
};

// The canvas is 800 x 1422.2 units; 1 unit = 1.35 px.
const RectCase kRectCases[] = {
    {"centred",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {1, 1, 1},
     0,
     {472.5f, 926.25f, 135, 67.5f}},
    {"bottom-left corner",
     {0, 0},
     {0, 0},
     {0, 0},
     {10, 20},
     {100, 50},
     {1, 1, 1},
     0,
     {13.5f, 27, 135, 67.5f}},
    {"stretched with insets",
     {0, 0},
     {1, 1},
     {0.5f, 0.5f},
     {0, 0},
     {-20, -40},
     {1, 1, 1},
     0,
     {13.5f, 27, 1053, 1866}},
    {"top-right corner",
     {1, 1},
     {1, 1},
     {1, 1},
     {-5, -5},
     {100, 100},
     {1, 1, 1},
     0,
     {938.25f, 1778.25f, 135, 135}},
    {"scaled about its pivot",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 100},
     {2, 0.5f, 1},
     0,
     {405, 926.25f, 270, 67.5f}},
    {"rotated a quarter turn",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {100, 50},
     {1, 1, 1},
     90,
     {506.25f, 892.5f, 67.5f, 135}},
    {"pivot at its top left",
     {0.5f, 0.5f},
     {0.5f, 0.5f},
     {0, 1},
     {0, 0},
     {100, 50},
     {1, 1, 1},
     0,
     {540, 892.5f, 135, 67.5f}},
    {"horizontal stretch",
     {0, 0.5f},
     {1, 0.5f},
     {0.5f, 0.5f},
     {0, 0},
     {0, 60},
     {1, 1, 1},
     0,
     {0, 919.5f, 1080, 81}},
};

class RectTransformTest : public ui_test::UiScene {
 protected:
  void SetUp() override {
    // Must come first: it creates the canvas that the next lines resize.
    UiScene::SetUp();
    canvas->SetScreenSize({1080, 1920});
    canvas->SetScaleFactor(1.35f);
  }
};

TEST_F(RectTransformTest, WorldRectsFollowAnchorsPivotScaleAndRotationThroughTheCanvasScale) {
  for (const RectCase& c : kRectCases) {
    SCOPED_TRACE(c.name);
    auto& r = canvasObject->AddChild(c.name).Rect();
    r.SetAnchors(c.anchorMin, c.anchorMax);
    r.SetPivot(c.pivot);
    r.SetAnchoredPosition(c.anchoredPosition);
    r.SetSizeDelta(c.sizeDelta);
    r.SetLocalScale(c.scale);
    r.SetRotation(c.rotation);
    ExpectRect(r.WorldRect(), c.expectedWorld);
    // The scale down the whole chain includes the canvas: a local 2 reads as 2.7.
    EXPECT_NEAR(r.LossyScale().x, 1.35f * c.scale.x, kEps);
    EXPECT_NEAR(r.WorldRotation(), c.rotation, kEps);
  }
}

TEST_F(RectTransformTest, LocalRectIsRelativeToThePivotAndSizeIncludesStretch) {
  auto& r = canvasObject->AddChild("r").Rect();
  r.SetAnchors({0, 0}, {1, 0});
  r.SetPivot({0.25f, 1});
  r.SetSizeDelta({-100, 40});
  // The width is the 800 between the anchors minus 100. The origin is the pivot, a quarter of 700
  // from the left and at the top edge, hence x = -175 and y = -40.
  ExpectRect(r.GetRect(), {-175, -40, 700, 40});
  EXPECT_NEAR(r.Width(), 700, kEps);
  EXPECT_NEAR(r.Height(), 40, kEps);

  // The anchors stay, so the delta has to make up the difference: 300 - 800 = -500.
  r.SetSizeWithCurrentAnchors(engine::Axis::Horizontal, 300);
  EXPECT_NEAR(r.Width(), 300, kEps);
  EXPECT_EQ(r.AnchorMin(), (Vec2{0, 0}));
  EXPECT_NEAR(r.SizeDelta().x, -500, kEps);
}

TEST_F(RectTransformTest, OffsetsMoveTheEdgesAndKeepTheOtherEdge) {
  auto& r = canvasObject->AddChild("r").Rect();
  r.SetAnchors({0, 0}, {1, 1});
  r.SetPivot({0.5f, 0.5f});
  r.SetOffsetMin({10, 20});
  // Moving the upper-right corner must leave the lower-left one where the line before put it; both
  // are read back only after the two writes.
  r.SetOffsetMax({-30, -40});
  EXPECT_NEAR(r.OffsetMin().x, 10, kEps);
  EXPECT_NEAR(r.OffsetMin().y, 20, kEps);
  EXPECT_NEAR(r.OffsetMax().x, -30, kEps);
  EXPECT_NEAR(r.OffsetMax().y, -40, kEps);
  ExpectRect(r.WorldRect(), {10 * 1.35f, 20 * 1.35f, 1080 - 40 * 1.35f, 1920 - 60 * 1.35f});
}

TEST_F(RectTransformTest, RotatedCornersGoCounterClockwiseFromBottomLeft) {
  auto& r = canvasObject->AddChild("r").Rect();
  r.SetSizeDelta({100, 50});
  r.SetRotation(90);
  const auto& corners = r.WorldCorners();
  // Local bottom-left (-50, -25) turned a quarter counter-clockwise is (25, -50).
  EXPECT_NEAR(corners[0].x, 540 + 25 * 1.35f, kEps);
  EXPECT_NEAR(corners[0].y, 960 - 50 * 1.35f, kEps);
  // The turned box reaches 25 units sideways and 50 upwards from the centre, the unturned one the
  // reverse. A point 45 up and another 40 to the side therefore tell them apart.
  EXPECT_TRUE(r.ContainsScreenPoint({540, 960 + 45 * 1.35f}));   // inside the turned rect only
  EXPECT_FALSE(r.ContainsScreenPoint({540 + 40 * 1.35f, 960}));  // inside the unturned one only
}

TEST_F(RectTransformTest, WritingTheWorldPositionRoundTripsUnderScaledRotatedParents) {
  auto& parent = canvasObject->AddChild("parent").Rect();
  parent.SetAnchors({0, 0}, {0, 0});
  parent.SetAnchoredPosition({200, 300});
  parent.SetLocalScale(Vec3{2, 0.5f, 1});
  parent.SetRotation(30);
  auto& child = parent.GetObject().AddChild("child").Rect();
  // Off-centre anchors and pivot make the write account for both, besides undoing the parent's
  // uneven scale and rotation.
  child.SetAnchors({1, 0}, {1, 0});
  child.SetPivot({0.2f, 0.7f});

  const Vec3 target{123.5f, 456.25f, 0};
  child.SetPosition(target);
  EXPECT_NEAR(child.Position().x, target.x, kEps);
  EXPECT_NEAR(child.Position().y, target.y, kEps);
  // Anchors and pivot are untouched: only the anchored position moved.
  EXPECT_EQ(child.AnchorMin(), (Vec2{1, 0}));
  EXPECT_EQ(child.Pivot(), (Vec2{0.2f, 0.7f}));
}

TEST_F(RectTransformTest, CachedWorldDataFollowsAncestorsAndReparenting) {
  auto& a = canvasObject->AddChild("a").Rect();
  auto& b = canvasObject->AddChild("b").Rect();
  b.SetAnchoredPosition({100, 0});
  auto& child = a.GetObject().AddChild("child").Rect();
  child.SetSizeDelta({10, 10});
  // Position and version are kept as values, so later changes to the rect do not alter them.
  const Vec3 before = child.Position();
  const auto version = child.WorldVersion();
  EXPECT_EQ(child.WorldVersion(), version);  // reading twice recomputes nothing

  // Only the ancestor is written; the child must notice on its next read, 10 units or 13.5 px
  // higher.
  a.SetAnchoredPosition({0, 10});
  EXPECT_NEAR(child.Position().y, before.y + 10 * 1.35f, kEps);
  EXPECT_NE(child.WorldVersion(), version);

  // The child keeps its anchored position, not its place on screen: it jumps 100 units right with
  // `b` and loses the 10 units it had from `a`.
  child.GetObject().SetParent(&b.GetObject());
  EXPECT_NEAR(child.Position().x, before.x + 100 * 1.35f, kEps);
  EXPECT_NEAR(child.Position().y, before.y, kEps);

  canvas->SetScaleFactor(2.7f);
  EXPECT_NEAR(child.LossyScale().x, 2.7f, kEps);
  // The screen centre stays at 540 px while the 100-unit offset doubles to 270 px.
  EXPECT_NEAR(child.Position().x, 540 + 100 * 2.7f, kEps);
}

TEST_F(RectTransformTest, StretchedChildrenFollowTheirParentsSize) {
  auto& parent = canvasObject->AddChild("parent").Rect();
  parent.SetSizeDelta({200, 100});
  auto& child = parent.GetObject().AddChild("child").Rect();
  child.StretchToParent();
  EXPECT_NEAR(child.Width(), 200, kEps);
  // The child is not touched, yet its width has to follow because it is derived from the parent's.
  parent.SetSizeDelta({300, 100});
  EXPECT_NEAR(child.Width(), 300, kEps);
}

TEST_F(RectTransformTest, OnlyRealChangesMarkTheSceneDirty) {
  auto& r = canvasObject->AddChild("r").Rect();
  r.SetAnchoredPosition({5, 5});
  scene.ClearDirty();
  // Writing the value already held, or reading world data, must leave the flag alone.
  r.SetAnchoredPosition({5, 5});
  r.SetSizeDelta(r.SizeDelta());
  (void)r.WorldRect();
  EXPECT_FALSE(scene.IsDirty());
  r.SetRotation(1);
  EXPECT_TRUE(scene.IsDirty());
}

TEST_F(RectTransformTest, RootCanvasCoversTheScreenAndNestedCanvasesReportItsScale) {
  EXPECT_TRUE(canvas->IsRootCanvas());
  ExpectRect(canvasObject->Rect().WorldRect(), {0, 0, 1080, 1920});
  // In its own units the canvas is the screen divided by the scale factor: 1080 / 1.35 = 800.
  EXPECT_NEAR(canvasObject->Rect().Width(), 800, kEps);

  auto& nested = canvasObject->AddChild("nested").AddComponent<engine::Canvas>();
  EXPECT_FALSE(nested.IsRootCanvas());
  // Nothing was set on the nested canvas; the factor it reports is the root's.
  EXPECT_FLOAT_EQ(nested.ScaleFactor(), 1.35f);
  EXPECT_EQ(&nested.RootCanvas(), canvas);

  canvas->SetScreenSize({800, 600});
  canvas->SetScaleFactor(1);
  ExpectRect(canvasObject->Rect().WorldRect(), {0, 0, 800, 600});
  canvas->SetScaleFactor(0);  // refused: it would collapse the UI
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1);
}

}  // namespace
