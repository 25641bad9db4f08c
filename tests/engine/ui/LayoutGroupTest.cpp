/*
 * Checks how row, column and grid layout groups place and size their children: alone, nested,
 * under a size fitter and below a plain object. Each test builds a small tree under the fixture's
 * canvas, sets up the layout components, runs a layout pass by hand and then compares positions or
 * sizes with numbers worked out on paper. Property setters only queue work, so a pass or a forced
 * rebuild has to come between a change and the check that reads its result.
 */
#include "UiTestScene.h"

#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Text.h"
#include "engine/ui/VerticalLayoutGroup.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

namespace {

using engine::Object;
using engine::RectTransform;
using engine::TextAnchor;
using engine::Vec2;

// Wide enough for the expected thirds written to three decimals: 93.333 is off by about 0.0003.
constexpr float kEps = 1e-3f;

// A child's box in its parent: left and top edges measured from the parent's top-left corner.
struct Placed {
  float left, top, width, height;
};

// Each rect is relative to its own pivot, and the local position carries the child's rect into the
// parent's space. There y grows upwards, so the top is the parent's upper edge minus the child's.
// With centre pivots, a 50 x 20 child at (-125, 40) in a 300 x 100 parent gives left -125 - 25 +
// 150 = 0 and top 50 - (40 - 10 + 20) = 0. Scale and rotation are not taken into account, and the
// child must have a parent rect.
Placed BoxIn(const RectTransform& child) {
  const RectTransform& parent = *child.ParentRect();
  const engine::Rect p = parent.GetRect();
  const engine::Rect c = child.GetRect();
  const Vec2 pos = child.LocalPosition();
  return {pos.x + c.x - p.x, (p.y + p.height) - (pos.y + c.y + c.height), c.width, c.height};
}

void ExpectBoxes(const Object& parent, const std::vector<Placed>& expected) {
  // Stops this helper before it indexes past the shorter list; the calling test itself carries on.
  ASSERT_EQ(parent.ChildCount(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("child " + std::to_string(i));
    const Placed b = BoxIn(parent.Child(i).Rect());
    EXPECT_NEAR(b.left, expected[i].left, kEps);
    EXPECT_NEAR(b.top, expected[i].top, kEps);
    EXPECT_NEAR(b.width, expected[i].width, kEps);
    EXPECT_NEAR(b.height, expected[i].height, kEps);
  }
}

class LayoutGroupTest : public ui_test::UiScene {
 protected:
  Object& Group(Vec2 size) {
    Object& g = canvasObject->AddChild("Group");
    // A size delta is the real size only while both anchors coincide, as they do on a new object.
    g.Rect().SetSizeDelta(size);
    return g;
  }
  Object& Child(Object& parent, Vec2 size) {
    Object& c = parent.AddChild("Child " + std::to_string(parent.ChildCount()));
    c.Rect().SetSizeDelta(size);
    return c;
  }
  // Runs the layout pass alone, without the rest of a frame. Destroyed objects are not flushed
  // here, so tests that destroy something call FlushDestroyed themselves.
  void Layout() { engine::LayoutPass::Run(scene); }
};

// One row of the table below. `child` runs on each new child before the group component exists,
// `configure` once the group has been added, and `expected` is in sibling order.
struct HorizontalCase {
  const char* name;
  std::function<void(engine::HorizontalLayoutGroup&)> configure;
  std::function<void(Object& child, int index)> child;  // may be empty
  std::vector<Placed> expected;
};

// The cases share a 300 x 100 group with children of 50 x 20, 60 x 30 and 70 x 40. Their widths
// add up to 180, or 200 with two gaps of 10, which leaves 100 to align or to share out.
TEST_F(LayoutGroupTest, HorizontalGroupPlacesAndSizesChildren) {
  const std::vector<HorizontalCase> cases = {
      {"left aligned, own sizes",
       [](auto& g) {
         // Each left edge is the previous one plus width and gap: 0, 0 + 50 + 10 = 60, 60 + 60 +
         // 10 = 130.
         g.SetSpacing(10);
         g.SetChildForceExpandWidth(false);
         g.SetChildForceExpandHeight(false);
       },
       {},
       {{0, 0, 50, 20}, {60, 0, 60, 30}, {130, 0, 70, 40}}},
      {"centred",
       [](auto& g) {
         g.SetSpacing(10);
         g.SetChildForceExpandWidth(false);
         g.SetChildForceExpandHeight(false);
         // The row is centred as a whole, so half of the spare 100 goes before it. Vertically each
         // child is centred by itself: (100 - 20) / 2 = 40, then 35 and 30.
         g.SetChildAlignment(TextAnchor::MiddleCenter);
       },
       {},
       {{50, 40, 50, 20}, {110, 35, 60, 30}, {180, 30, 70, 40}}},
      {"expanded cells, own sizes",
       [](auto& g) {
         // Width expansion stays at its default, on. Each cell gains 100 / 3 = 33.333 while the
         // child in it keeps its width, so the second starts at 50 + 33.333 + 10 = 93.333.
         g.SetSpacing(10);
         g.SetChildForceExpandHeight(false);
       },
       {},
       {{0, 0, 50, 20}, {93.333f, 0, 60, 30}, {196.667f, 0, 70, 40}}},
      {"controlled and expanded",
       [](auto& g) {
         g.SetSpacing(10);
         // Under control, a child without a layout component has no preferred width of its own to
         // offer, so the cells come out equal: (300 - 2 * 10) / 3 = 93.333. The rects' earlier
         // sizes no longer count.
         g.SetChildControlWidth(true);
         g.SetChildControlHeight(true);
       },
       {},
       {{0, 0, 93.333f, 100}, {103.333f, 0, 93.333f, 100}, {206.667f, 0, 93.333f, 100}}},
      {"preferred sizes with padding",
       [](auto& g) {
         g.SetSpacing(10);
         // The padding moves the row 5 in from the left and 7 down from the top; the later
         // children follow at 5 + 50 + 10 = 65 and 65 + 60 + 10 = 135.
         g.SetPadding({5, 5, 7, 0});
         g.SetChildControlWidth(true);
         g.SetChildForceExpandWidth(false);
         g.SetChildForceExpandHeight(false);
       },
       [](Object& c, int i) { c.AddComponent<engine::LayoutElement>().SetPreferredWidth(50.0f + 10.0f * i); },
       {{5, 7, 50, 20}, {65, 7, 60, 30}, {135, 7, 70, 40}}},
      {"flexible middle child takes the room",
       [](auto& g) {
         g.SetChildControlWidth(true);
         g.SetChildForceExpandWidth(false);
         g.SetChildForceExpandHeight(false);
       },
       [](Object& c, int i) {
         auto& e = c.AddComponent<engine::LayoutElement>();
         e.SetPreferredWidth(50.0f + 10.0f * i);
         // Only this child is flexible, so it takes all of the spare 300 - 180 = 120 and grows
         // from 60 to 180, pushing the last one to 230.
         if (i == 1) e.SetFlexibleWidth(1);
       },
       {{0, 0, 50, 20}, {50, 0, 180, 30}, {230, 0, 70, 40}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Object& group = Group({300, 100});
    for (int i = 0; i < 3; ++i) {
      Object& child = Child(group, {50.0f + 10.0f * i, 20.0f + 10.0f * i});
      if (c.child) c.child(child, i);
    }
    // Added after the children, so the group has to pick up those already there.
    c.configure(group.AddComponent<engine::HorizontalLayoutGroup>());
    Layout();
    ExpectBoxes(group, c.expected);
    scene.Destroy(group);
    // Frees the group before the next case builds its own; `group` must not be used after this.
    scene.FlushDestroyed();
  }
}

TEST_F(LayoutGroupTest, VerticalGroupStacksFromTheTop) {
  Object& group = Group({100, 300});
  for (int i = 0; i < 3; ++i) Child(group, {40, 20.0f + 10.0f * i});
  auto& v = group.AddComponent<engine::VerticalLayoutGroup>();
  // Tops add up as 0, 20 + 5 = 25 and 25 + 30 + 5 = 60.
  v.SetSpacing(5);
  v.SetChildForceExpandWidth(false);
  v.SetChildForceExpandHeight(false);
  Layout();
  ExpectBoxes(group, {{0, 0, 40, 20}, {0, 25, 40, 30}, {0, 60, 40, 40}});

  // With height controlled and expanded, the children's own heights give way to equal shares of
  // (300 - 2 * 5) / 3 = 96.667. Width is still not controlled and stays 40.
  v.SetChildControlHeight(true);
  v.SetChildForceExpandHeight(true);
  Layout();
  ExpectBoxes(group, {{0, 0, 40, 96.667f}, {0, 101.667f, 40, 96.667f}, {0, 203.333f, 40, 96.667f}});
}

TEST_F(LayoutGroupTest, GridFillsRowsOfEqualCells) {
  struct Case {
    engine::GridLayoutGroup::Constraint constraint;
    std::vector<Placed> expected;
  };
  // Three columns need 3 * 100 + 2 * 10 = 320, more than the group's 300. The flexible grid
  // therefore wraps after two, while the fixed count keeps three and lets the last column run past
  // the edge.
  const Case cases[] = {
      {engine::GridLayoutGroup::Constraint::Flexible,
       {{0, 0, 100, 50}, {110, 0, 100, 50}, {0, 60, 100, 50}, {110, 60, 100, 50}, {0, 120, 100, 50}}},
      {engine::GridLayoutGroup::Constraint::FixedColumnCount,
       {{0, 0, 100, 50}, {110, 0, 100, 50}, {220, 0, 100, 50}, {0, 60, 100, 50}, {110, 60, 100, 50}}},
  };
  for (const auto& c : cases) {
    Object& group = Group({300, 300});
    // The 10 x 10 size should not survive: the grid gives its children the cell size.
    for (int i = 0; i < 5; ++i) Child(group, {10, 10});
    auto& grid = group.AddComponent<engine::GridLayoutGroup>();
    grid.SetCellSize({100, 50});
    grid.SetSpacing({10, 10});
    grid.SetConstraint(c.constraint);
    // Set in both cases, to show that the flexible grid pays no heed to it.
    grid.SetConstraintCount(3);
    Layout();
    ExpectBoxes(group, c.expected);
    scene.Destroy(group);
    scene.FlushDestroyed();
  }
}

TEST_F(LayoutGroupTest, IgnoredAndInactiveChildrenAreLeftOut) {
  Object& group = Group({300, 100});
  auto& h = group.AddComponent<engine::HorizontalLayoutGroup>();
  // With expansion on, the spare 200 would be shared between the two remaining children and the
  // last would land at 150 instead of 50.
  h.SetChildForceExpandWidth(false);
  Object& first = Child(group, {50, 20});
  Object& ignored = Child(group, {50, 20});
  Object& inactive = Child(group, {50, 20});
  Object& last = Child(group, {50, 20});
  ignored.Rect().SetAnchoredPosition({123, 45});
  ignored.AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
  inactive.SetActive(false);
  Layout();
  EXPECT_NEAR(BoxIn(first.Rect()).left, 0, kEps);
  EXPECT_NEAR(BoxIn(last.Rect()).left, 50, kEps);
  // Compared exactly, since the pass should not write to an ignored rect at all.
  EXPECT_EQ(ignored.Rect().AnchoredPosition(), (Vec2{123, 45}));
}

TEST_F(LayoutGroupTest, TheLayoutFollowsChangesOnTheNextPassOnly) {
  Object& group = Group({300, 100});
  auto& h = group.AddComponent<engine::HorizontalLayoutGroup>();
  h.SetChildForceExpandWidth(false);
  Object& a = Child(group, {50, 20});
  Object& b = Child(group, {60, 20});
  Layout();
  EXPECT_FALSE(engine::LayoutPass::HasPendingWork(scene));
  // Building the tree and the first pass both wrote to the scene, so the flag is cleared to watch
  // the second pass alone.
  scene.ClearDirty();
  Layout();
  EXPECT_FALSE(scene.IsDirty()) << "a pass with nothing to do writes nothing";

  struct Step {
    const char* name;
    std::function<void()> change;
    std::function<void()> check;
  };
  // The steps build on each other, so their order matters. `a` grows to 80 and pushes `b` there;
  // the new child lands at 80 + 60 = 140; with `b` first, `a` starts at 60, then at 0 once `b` is
  // hidden. The hidden `b` keeps index 0, so Child(2) is still the added one, at 80 + 5 = 85.
  const Step steps[] = {
      {"a child grows",
       [&] {
         a.Rect().SetSizeDelta({80, 20});
       },
       [&] { EXPECT_NEAR(BoxIn(b.Rect()).left, 80, kEps); }},
      {"a child is added",
       [&] {
         Child(group, {10, 20});
       },
       [&] { EXPECT_NEAR(BoxIn(group.Child(2).Rect()).left, 140, kEps); }},
      {"the order changes", [&] { b.SetSiblingIndex(0); },
       [&] { EXPECT_NEAR(BoxIn(a.Rect()).left, 60, kEps); }},
      {"a child is hidden", [&] { b.SetActive(false); }, [&] { EXPECT_NEAR(BoxIn(a.Rect()).left, 0, kEps); }},
      {"the group changes", [&] { h.SetSpacing(5); },
       [&] { EXPECT_NEAR(BoxIn(group.Child(2).Rect()).left, 85, kEps); }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.name);
    s.change();
    EXPECT_TRUE(engine::LayoutPass::HasPendingWork(scene));
    Layout();
    s.check();
  }
}

TEST_F(LayoutGroupTest, ForceRebuildNowLaysOutAtOnce) {
  Object& group = Group({300, 100});
  group.AddComponent<engine::HorizontalLayoutGroup>().SetChildForceExpandWidth(false);
  Child(group, {50, 20});
  Object& second = Child(group, {50, 20});
  // No pass is run here; the boxes must be right as soon as this returns.
  engine::LayoutPass::ForceRebuildNow(group.Rect());
  EXPECT_NEAR(BoxIn(second.Rect()).left, 50, kEps);
}

TEST_F(LayoutGroupTest, ContentSizeFitterWrapsItsGroup) {
  Object& row = Group({10, 40});
  auto& h = row.AddComponent<engine::HorizontalLayoutGroup>();
  h.SetSpacing(10);
  h.SetChildForceExpandWidth(false);
  row.AddComponent<engine::ContentSizeFitter>().SetHorizontalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  for (int i = 0; i < 3; ++i) Child(row, {50.0f + 10.0f * i, 20});
  Layout();
  // The fitter replaces the starting width of 10 with what the group on the same object prefers:
  // 50 + 60 + 70 + 2 * 10 = 200.
  EXPECT_NEAR(row.Rect().Width(), 200, kEps);
  EXPECT_NEAR(BoxIn(row.Child(2).Rect()).left, 130, kEps);

  row.Child(0).Rect().SetSizeDelta({150, 20});
  Layout();
  // The first child's extra 100 widens the row and shifts the last child by the same amount.
  EXPECT_NEAR(row.Rect().Width(), 300, kEps);
  EXPECT_NEAR(BoxIn(row.Child(2).Rect()).left, 230, kEps);
}

TEST_F(LayoutGroupTest, NestedGroupsReportTheirSizesToTheGroupAbove) {
  Object& outer = Group({400, 200});
  auto& v = outer.AddComponent<engine::VerticalLayoutGroup>();
  // Controlling both axes makes the outer group use the sizes its children report, not their rects
  // of 10 x 10 and 1 x 1.
  v.SetChildControlWidth(true);
  v.SetChildControlHeight(true);
  v.SetChildForceExpandWidth(false);
  v.SetChildForceExpandHeight(false);
  Object& row = Child(outer, {10, 10});
  auto& h = row.AddComponent<engine::HorizontalLayoutGroup>();
  h.SetSpacing(10);
  h.SetChildForceExpandWidth(false);
  h.SetChildForceExpandHeight(false);  // else the row would report a flexible height and take the spare room
  for (int i = 0; i < 3; ++i) Child(row, {50.0f + 10.0f * i, 20});
  Object& below = Child(outer, {1, 1});
  auto& e = below.AddComponent<engine::LayoutElement>();
  e.SetPreferredWidth(30);
  e.SetPreferredHeight(30);
  Layout();
  EXPECT_NEAR(row.Rect().Width(), 200, kEps);
  EXPECT_NEAR(row.Rect().Height(), 20, kEps);
  EXPECT_NEAR(BoxIn(row.Child(2).Rect()).left, 130, kEps);
  EXPECT_NEAR(BoxIn(below.Rect()).top, 20, kEps);
  EXPECT_NEAR(below.Rect().Width(), 30, kEps);

  // A change deep inside reaches the outer group's placement.
  row.Child(0).Rect().SetSizeDelta({50, 60});
  // The row's height is that of its tallest child, now 60, so `below` moves down from 20 to 60.
  Layout();
  EXPECT_NEAR(BoxIn(below.Rect()).top, 60, kEps);
}

TEST_F(LayoutGroupTest, ALayoutBelowAPlainObjectFollowsWhenAGroupAboveResizesIt) {
  Object& outer = Group({300, 100});
  auto& h = outer.AddComponent<engine::HorizontalLayoutGroup>();
  h.SetChildControlWidth(true);
  h.SetChildControlHeight(true);
  Object& cell = Child(outer, {10, 10});  // no layout component: the label below is a layout of its own
  Object& label = cell.AddChild("Label");
  // Ties the label's size to the cell's, so resizing the cell resizes the inner group without
  // touching it directly.
  label.Rect().StretchToParent();
  auto& inner = label.AddComponent<engine::HorizontalLayoutGroup>();
  inner.SetChildControlWidth(true);
  Object& left = Child(label, {1, 1});
  Child(label, {1, 1});
  Layout();
  EXPECT_NEAR(cell.Rect().Width(), 300, kEps);
  EXPECT_NEAR(left.Rect().Width(), 150, kEps);
  EXPECT_FALSE(engine::LayoutPass::HasPendingWork(scene)) << "nothing is left over for the next frame";

  // One pass has to widen the cell to 400 and then lay out the inner group again, whose two
  // children get 200 each.
  outer.Rect().SetSizeDelta({400, 100});
  Layout();
  EXPECT_NEAR(left.Rect().Width(), 200, kEps) << "in the same pass, not one frame late";
}

TEST_F(LayoutGroupTest, TextsReportTheirMeasuredSize) {
  // A measurer with plain arithmetic keeps the numbers free of real fonts: "abcd" at size 10
  // measures 4 * 10 = 40 by 10.
  scene.Context().SetTextMeasurer([](std::string_view text, float fontSize, bool, float, engine::TextFont) {
    return Vec2{static_cast<float>(text.size()) * fontSize, fontSize};
  });
  Object& label = Group({10, 10});
  auto& text = label.AddComponent<engine::Text>();
  text.SetFontSize(10);
  text.SetText("abcd");
  auto& fitter = label.AddComponent<engine::ContentSizeFitter>();
  fitter.SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  Layout();
  EXPECT_NEAR(label.Rect().Width(), 40, kEps);
  EXPECT_NEAR(label.Rect().Height(), 10, kEps);
  // Changing the text must queue the layout by itself; six characters give 60.
  text.SetText("abcdef");
  Layout();
  EXPECT_NEAR(label.Rect().Width(), 60, kEps);
}

// A group whose layout is driven from a controller above it (a fitter on a plain parent) works from the
// children it has now, not from the list it took before one of them was freed.
TEST_F(LayoutGroupTest, AGroupBelowAFitterOnlyParentIsLaidOutFromItsCurrentChildren) {
  Object& holder = Group({300, 100});
  auto& fitter = holder.AddComponent<engine::ContentSizeFitter>();
  // Box anchors the row to a single point, so its width stays 300 whatever the fitter does to the
  // holder.
  Object& row = Box("row", 0, 0, 300, 100, &holder);
  auto& h = row.AddComponent<engine::HorizontalLayoutGroup>();
  h.SetChildForceExpandWidth(true);
  h.SetChildControlWidth(true);
  Object& kept = Child(row, {50, 20});
  Object& freed = Child(row, {50, 20});
  Layout();
  EXPECT_NEAR(kept.Rect().Width(), 150, kEps);
  scene.Destroy(freed);
  scene.FlushDestroyed();  // freed before the next layout pass, while the row waits for it
  fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::MinSize);  // queues the holder
  Layout();
  // The one child left gets the whole row; counting the freed one would still give 150.
  EXPECT_NEAR(kept.Rect().Width(), 300, kEps);
}

}  // namespace
