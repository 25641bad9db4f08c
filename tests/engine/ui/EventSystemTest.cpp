#include "UiTestScene.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/RectMask.h"

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using engine::Input;
using engine::PointerEventData;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

using Log = std::vector<std::string>;

// Writes every pointer event it receives as "Name:Event", with "+held" on enters while the button is held
// (a press that lands on an object enters it with the button held, as a finger does).
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler {
 public:
  explicit Recorder(Log& log) : _log(log) {}
  void OnPointerDown(PointerEventData&) override { Write("Down"); }
  void OnPointerUp(PointerEventData&) override { Write("Up"); }
  void OnPointerClick(PointerEventData& e) override {
    Write("Click");
    lastClickCount = e.clickCount;
  }
  void OnPointerEnter(PointerEventData& e) override {
    Write(e.buttonHeld ? "Enter+held" : "Enter");
    primaryHeldAtEnter = Context().Input().GetMouseButton(0);
  }
  void OnPointerExit(PointerEventData&) override { Write("Exit"); }
  int lastClickCount = 0;
  bool primaryHeldAtEnter = false;

 private:
  void Write(const char* what) { _log.push_back(Name() + ":" + what); }
  Log& _log;
};

class DragRecorder : public engine::Component,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  explicit DragRecorder(Log& log) : _log(log) {}
  void OnBeginDrag(PointerEventData&) override { _log.push_back(Name() + ":BeginDrag"); }
  void OnDrag(PointerEventData& e) override {
    _log.push_back(Name() + ":Drag " + std::to_string(int(e.delta.x)));
  }
  void OnEndDrag(PointerEventData&) override { _log.push_back(Name() + ":EndDrag"); }

 private:
  Log& _log;
};

class EventSystemTest : public ui_test::UiScene {
 protected:
  // Two side-by-side targets, A on the left, B on the right; C covers A's right half and draws over it.
  void SetUp() override {
    UiScene::SetUp();
    a = &ImageBox("A", 100, 100, 200, 200);
    b = &ImageBox("B", 400, 100, 200, 200);
    c = &ImageBox("C", 200, 100, 100, 200);
    for (engine::Object* o : {a, b, c}) o->AddComponent<Recorder>(log);
  }
  Log log;
  engine::Object *a = nullptr, *b = nullptr, *c = nullptr;
};

TEST_F(EventSystemTest, PressReleaseAndClickGoToTheTopmostTarget) {
  Down({250, 150});  // A and C overlap here; C is drawn later
  Up({250, 150});
  EXPECT_THAT(log, ElementsAre("C:Enter+held", "C:Down", "C:Up", "C:Click"));
  EXPECT_EQ(events.Raycast({150, 150}), a);
  EXPECT_EQ(events.Raycast({350, 150}), nullptr);
}

TEST_F(EventSystemTest, HiddenOrNonTargetGraphicsLetPressesThrough) {
  struct Case {
    const char* name;
    void (*hide)(engine::Object& c);
  };
  const Case cases[] = {
      {"inactive object", [](engine::Object& o) { o.SetActive(false); }},
      {"disabled graphic", [](engine::Object& o) { o.GetComponent<engine::Image>()->SetEnabled(false); }},
      {"not a raycast target",
       [](engine::Object& o) { o.GetComponent<engine::Image>()->SetRaycastTarget(false); }},
      {"group that does not block",
       [](engine::Object& o) { o.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    engine::Object& cover = ImageBox(std::string("cover ") + k.name, 100, 100, 200, 200);
    EXPECT_EQ(events.Raycast({150, 150}), &cover);
    k.hide(cover);
    EXPECT_EQ(events.Raycast({150, 150}), a);
  }
}

TEST_F(EventSystemTest, ABlockingGroupHidesItsSubtreeUnlessAChildIgnoresParentGroups) {
  engine::Object& panel = Box("Panel", 0, 0, 800, 800);
  engine::Object& inside = ImageBox("Inside", 100, 100, 50, 50, &panel);
  auto& group = panel.AddComponent<engine::CanvasGroup>();
  EXPECT_EQ(events.Raycast({120, 120}), &inside);

  group.SetBlocksRaycasts(false);
  EXPECT_EQ(events.Raycast({120, 120}), a) << "the press reaches what lies under the group";

  auto& own = inside.AddComponent<engine::CanvasGroup>();
  own.SetIgnoreParentGroups(true);
  EXPECT_EQ(events.Raycast({120, 120}), &inside);
  EXPECT_TRUE(engine::CanvasGroup::AllowsRaycasts(inside));
}

TEST_F(EventSystemTest, EffectiveAlphaMultipliesUpToAGroupThatIgnoresItsParents) {
  engine::Object& outer = Box("Outer", 0, 0, 10, 10);
  engine::Object& middle = Box("Middle", 0, 0, 10, 10, &outer);
  engine::Object& inner = Box("Inner", 0, 0, 10, 10, &middle);
  outer.AddComponent<engine::CanvasGroup>().SetAlpha(0.5f);
  auto& m = middle.AddComponent<engine::CanvasGroup>();
  m.SetAlpha(0.5f);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(inner), 0.25f);
  m.SetIgnoreParentGroups(true);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(inner), 0.5f);
  m.SetEnabled(false);
  EXPECT_FLOAT_EQ(engine::CanvasGroup::EffectiveAlpha(inner), 0.5f);
}

TEST_F(EventSystemTest, PointsOutsideAMaskCannotBePressed) {
  engine::Object& viewport = Box("Viewport", 0, 400, 100, 100);
  viewport.AddComponent<engine::RectMask>();
  engine::Object& item = ImageBox("Item", 0, 0, 300, 100, &viewport);
  EXPECT_EQ(events.Raycast({50, 450}), &item);
  EXPECT_EQ(events.Raycast({250, 450}), nullptr);
}

TEST_F(EventSystemTest, EventsGoToTheNearestAncestorWithAReceiver) {
  engine::Object& plain = ImageBox("Plain", 10, 10, 20, 20, b);  // no receiver of its own
  (void)plain;
  Down({415, 115});
  Up({415, 115});
  EXPECT_THAT(log, ElementsAre("B:Enter+held", "B:Down", "B:Up", "B:Click"));
}

TEST_F(EventSystemTest, DraggingIntoAnotherObjectReportsTheHeldButton) {
  Down({150, 150});
  Move({450, 150});
  EXPECT_THAT(log, ElementsAre("A:Enter+held", "A:Down", "A:Exit", "B:Enter+held"));
  EXPECT_TRUE(b->GetComponent<Recorder>()->primaryHeldAtEnter);
  Up({450, 150});
  log.clear();

  Move({150, 150});  // hovering, nothing held
  EXPECT_THAT(log, ElementsAre("B:Exit", "A:Enter"));
  EXPECT_FALSE(a->GetComponent<Recorder>()->primaryHeldAtEnter);
}

TEST_F(EventSystemTest, ReleaseOutsideStillGoesToThePressedObjectWithoutAClick) {
  Down({150, 150});
  Move({450, 150});
  log.clear();
  Up({450, 150});
  EXPECT_THAT(log, ElementsAre("A:Up"));

  log.clear();
  Down({150, 150});
  Move({450, 150});
  Move({150, 150});  // back over the pressed object: the click still counts
  Up({150, 150});
  EXPECT_THAT(log, ::testing::Contains("A:Click"));
}

TEST_F(EventSystemTest, RepeatedQuickPressesCountClicks) {
  Down({150, 150});
  Up({150, 150});
  Frame(0.1f);
  Down({150, 150});
  Up({150, 150});
  EXPECT_EQ(a->GetComponent<Recorder>()->lastClickCount, 2);
  Frame(0.5f);
  Down({150, 150});
  Up({150, 150});
  EXPECT_EQ(a->GetComponent<Recorder>()->lastClickCount, 1);
}

TEST_F(EventSystemTest, ADragPastTheThresholdReleasesThePressAndCancelsTheClick) {
  engine::Object& strip = ImageBox("Strip", 0, 500, 800, 100);
  strip.AddComponent<DragRecorder>(log);
  engine::Object& item = ImageBox("Item", 300, 0, 100, 100, &strip);
  item.AddComponent<Recorder>(log);

  Down({350, 550});
  Move({345, 550});  // under the threshold
  Move({330, 550});
  Move({300, 550});
  Up({300, 550});
  EXPECT_THAT(log, ElementsAre("Item:Enter+held", "Item:Down", "Strip:BeginDrag", "Item:Up", "Strip:Drag -15",
                               "Strip:Drag -30", "Strip:EndDrag"));
}

// A press whose release never came (the window lost it, a finger's id came back) ends before the next press
// of the same pointer: its drag is ended and its object released, without a click, so nothing waits for a
// release that will not come.
TEST_F(EventSystemTest, APressAgainWithoutAReleaseEndsTheEarlierDragAndPressFirst) {
  engine::Object& strip = ImageBox("Strip", 0, 500, 800, 100);
  strip.AddComponent<DragRecorder>(log);
  for (const int pointer : {engine::PointerEvent::kMousePointer, 0}) {
    log.clear();
    Down({350, 550}, pointer);
    Move({300, 550}, pointer);
    Down({150, 150}, pointer);  // again, with no release in between
    Up({150, 150}, pointer);
    Log expected{"Strip:BeginDrag", "Strip:Drag -50", "Strip:EndDrag", "A:Enter+held",
                 "A:Down",          "A:Up",           "A:Click"};
    // A lifted finger hovers nothing; the mouse stays over A until it moves off.
    if (pointer >= 0) expected.push_back("A:Exit");
    EXPECT_EQ(log, expected) << "pointer " << pointer;
    Move({700, 150}, pointer);
  }
  log.clear();
  Down({150, 150}, 0);
  Down({450, 150}, 0);
  Up({450, 150}, 0);
  EXPECT_THAT(log, ElementsAre("A:Enter+held", "A:Down", "A:Up", "A:Exit", "B:Enter+held", "B:Down", "B:Up",
                               "B:Click", "B:Exit"))
      << "the earlier press is released without a click";
}

TEST_F(EventSystemTest, CancelReleasesWithoutClicking) {
  Down({150, 150});
  events.CancelAll();
  EXPECT_THAT(log, ElementsAre("A:Enter+held", "A:Down", "A:Up", "A:Exit"));
  EXPECT_FALSE(scene.Context().Input().GetMouseButton(0));
}

TEST_F(EventSystemTest, TouchesCountAndLiftedFingersHoverNothing) {
  Down({150, 150}, 0);
  Down({450, 150}, 1);
  EXPECT_EQ(scene.Context().Input().TouchCount(), 2);
  EXPECT_TRUE(scene.Context().Input().GetMouseButton(0)) << "the first finger acts as the primary button";
  Up({450, 150}, 1);
  EXPECT_TRUE(scene.Context().Input().GetMouseButton(0));
  Up({150, 150}, 0);
  EXPECT_EQ(scene.Context().Input().TouchCount(), 0);
  EXPECT_TRUE(scene.Context().Input().GetMouseButtonUp(0));
  EXPECT_THAT(log, ElementsAre("A:Enter+held", "A:Down", "B:Enter+held", "B:Down", "B:Up", "B:Click",
                               "B:Exit", "A:Up", "A:Click", "A:Exit"));
  scene.Context().Input().BeginFrame();
  EXPECT_FALSE(scene.Context().Input().GetMouseButtonUp(0));
}

TEST_F(EventSystemTest, TheBackKeyIsDownForOneFrame) {
  events.ProcessKey(engine::Key::Escape, true);
  EXPECT_TRUE(scene.Context().Input().GetKeyDown(engine::Key::Escape));
  EXPECT_TRUE(scene.Context().Input().GetKey(engine::Key::Escape));
  scene.Context().Input().BeginFrame();
  EXPECT_FALSE(scene.Context().Input().GetKeyDown(engine::Key::Escape));
  EXPECT_TRUE(scene.Context().Input().GetKey(engine::Key::Escape));
  events.ProcessKey(engine::Key::Escape, false);
  EXPECT_TRUE(scene.Context().Input().GetKeyUp(engine::Key::Escape));
}

TEST_F(EventSystemTest, AnObjectDestroyedWhilePressedIsForgotten) {
  Down({150, 150});
  scene.Destroy(*a);
  scene.FlushDestroyed();
  Up({150, 150});
  Down({450, 150});
  EXPECT_THAT(log, ElementsAre("A:Enter+held", "A:Down", "B:Enter+held", "B:Down"));
}

}  // namespace

namespace {

// The phase of each enter an object hears.
class EnterPhases : public engine::Component, public engine::IPointerEnterHandler {
 public:
  std::vector<engine::PointerPhase> phases;
  void OnPointerEnter(PointerEventData& e) override { phases.push_back(e.phase); }
};

}  // namespace

// A press is one press: the enter it brings along says it comes from the press (phase Down), so a receiver
// can tell it from a pointer dragged in (phase Move).
TEST_F(EventSystemTest, ThePressesOwnEnterIsToldFromADragIntoAnObject) {
  auto& onA = a->AddComponent<EnterPhases>();
  auto& onB = b->AddComponent<EnterPhases>();
  Down({150, 150});
  Move({450, 150});
  Up({450, 150});
  EXPECT_THAT(onA.phases, ElementsAre(engine::PointerPhase::Down));
  EXPECT_THAT(onB.phases, ElementsAre(engine::PointerPhase::Move));
  EXPECT_THAT(log, ElementsAre("A:Enter+held", "A:Down", "A:Exit", "B:Enter+held", "A:Up"));
}

// Every release of a pressed pointer is one notice, after its own events, naming what took the press.
TEST_F(EventSystemTest, EachReleaseIsOneNoticeOnTheReleaseStream) {
  std::vector<engine::Object*> pressed;
  auto sub = events.PointerReleasedObservable().Subscribe(
      [&](const PointerEventData& e) { pressed.push_back(e.pointerPress.Get()); });
  Move({150, 150});
  EXPECT_TRUE(pressed.empty()) << "a move releases nothing";
  Down({150, 150});
  Up({450, 150});  // released away from what it pressed
  ASSERT_EQ(pressed.size(), 1u);
  EXPECT_EQ(pressed[0], a);

  Down({150, 150}, 0);
  Down({450, 150}, 1);
  Up({150, 150}, 0);
  Up({450, 150}, 1);
  EXPECT_EQ(pressed.size(), 3u) << "each finger's release";

  Down({700, 700});  // on nothing
  events.CancelAll();
  ASSERT_EQ(pressed.size(), 4u) << "a cancelled press is released too";
  EXPECT_EQ(pressed[3], nullptr);
  Up({700, 700});
  EXPECT_EQ(pressed.size(), 4u) << "and only once";
}

// Elements drawn smaller than a fingertip take presses in a grown area too, where nothing else that takes
// presses is drawn; where grown areas meet, the point goes to the nearest element.
class PressAreaTest : public ui_test::UiScene {
 protected:
  engine::Object& Small(const std::string& name, float x, float y, float w, float h) {
    engine::Object& o = ImageBox(name, x, y, w, h);
    o.GetComponent<engine::Image>()->SetMinimumPressSize(24);
    o.AddComponent<Recorder>(log);
    return o;
  }
  Log log;
};

TEST_F(PressAreaTest, ASmallElementAnswersAroundItselfAndPressesGoThereToo) {
  engine::Object& dot = Small("Dot", 100, 100, 10, 10);  // grown to 93..117 on each axis
  const engine::Rect area = dot.GetComponent<engine::Image>()->PressArea();
  EXPECT_FLOAT_EQ(area.width, 24);
  EXPECT_FLOAT_EQ(area.height, 24);
  EXPECT_EQ(events.Raycast({94, 116}), &dot) << "inside the grown area, outside the drawn rect";
  EXPECT_EQ(events.Raycast({92, 105}), nullptr) << "beyond it";
  EXPECT_EQ(events.Raycast({105, 118}), nullptr);
  Down({115, 95});
  Up({115, 95});
  EXPECT_THAT(log, ElementsAre("Dot:Enter+held", "Dot:Down", "Dot:Up", "Dot:Click"));
  // An element drawn larger than the size keeps its rect.
  engine::Object& big = Small("Big", 300, 300, 40, 30);
  EXPECT_EQ(big.GetComponent<engine::Image>()->PressArea(), big.Rect().WorldRect());
}

TEST_F(PressAreaTest, OverlappingAreasGoToTheNearestElementAndNeverTakeWhatAnotherDraws) {
  // Two small neighbours 16 px apart, centre to centre.
  engine::Object& left = Small("Left", 100, 100, 10, 10);
  engine::Object& right = Small("Right", 116, 100, 10, 10);
  EXPECT_EQ(events.Raycast({105, 105}), &left);
  EXPECT_EQ(events.Raycast({121, 105}), &right);
  EXPECT_EQ(events.Raycast({112, 105}), &left) << "2 px from Left, 4 px from Right";
  EXPECT_EQ(events.Raycast({114, 105}), &right) << "4 px from Left, 2 px from Right";
  EXPECT_EQ(events.Raycast({111, 95}), &left) << "below both, nearer Left";

  // A house 40 px wide and a thin fence in the 2 px gap after it: the fence's grown area (232..256) reaches
  // into the house, whose drawn rect keeps its presses; the gap and the space beyond go to the fence.
  engine::Object& house = Small("House", 200, 200, 40, 40);
  engine::Object& fence = Small("Fence", 242, 200, 4, 40);
  EXPECT_EQ(events.Raycast({235, 220}), &house) << "the house where it is drawn";
  EXPECT_EQ(events.Raycast({240, 220}), &house) << "its edge";
  EXPECT_EQ(events.Raycast({241, 220}), &fence) << "the gap";
  EXPECT_EQ(events.Raycast({244, 220}), &fence) << "on the fence";
  EXPECT_EQ(events.Raycast({252, 220}), &fence) << "the fence's grown area beyond the house";
  // The same, with the fence drawn under the house: who is on top does not matter.
  engine::Object& house2 = ImageBox("House2", 400, 200, 40, 40);
  house2.GetComponent<engine::Image>()->SetMinimumPressSize(24);
  engine::Object& fence2 = Small("Fence2", 442, 200, 4, 40);
  fence2.SetAsFirstSibling();
  EXPECT_EQ(events.Raycast({435, 220}), &house2);
  EXPECT_EQ(events.Raycast({441, 220}), &fence2);

  // The same distance from both: the one drawn on top.
  engine::Object& under = Small("Under", 600, 400, 10, 10);
  engine::Object& over = Small("Over", 600, 400, 10, 10);
  EXPECT_EQ(events.Raycast({605, 405}), &over);
  EXPECT_EQ(events.Raycast({595, 405}), &over) << "and beside them";
  (void)under;
}

TEST_F(PressAreaTest, APlainGraphicOnTopHidesAGrownAreaAndOneUnderneathYieldsToIt) {
  engine::Object& background = ImageBox("Background", 0, 0, 800, 800);
  background.AddComponent<Recorder>(log);
  engine::Object& dot = Small("Dot", 100, 100, 10, 10);
  EXPECT_EQ(events.Raycast({95, 105}), &dot) << "the background is drawn under the grown area";
  EXPECT_EQ(events.Raycast({150, 150}), &background);
  engine::Object& panel = ImageBox("Panel", 80, 80, 18, 40);  // a plain panel drawn over the dot's left part
  EXPECT_EQ(events.Raycast({95, 105}), &panel) << "a plain panel on top hides what lies under it";
  EXPECT_EQ(events.Raycast({108, 105}), &dot);
  panel.AddComponent<engine::CanvasGroup>().SetBlocksRaycasts(false);
  EXPECT_EQ(events.Raycast({95, 105}), &dot) << "unless its group lets presses through";
}

// The mouse wheel goes to the scroll receiver under the pointer, or the nearest one above what is there;
// what no receiver takes is left to the frame's input for the focused control.
class ScrollRecorder : public engine::Component, public engine::IScrollHandler {
 public:
  explicit ScrollRecorder(Log& log) : _log(log) {}
  void OnScroll(PointerEventData& e) override {
    _log.push_back(Name() + ":Scroll " + std::to_string(int(e.scrollDelta.x)) + "," +
                   std::to_string(int(e.scrollDelta.y)) + " at " + std::to_string(int(e.position.x)));
  }

 private:
  Log& _log;
};

TEST_F(EventSystemTest, TheWheelGoesToTheScrollReceiverUnderThePointerOrAboveIt) {
  Log wheel;
  a->AddComponent<ScrollRecorder>(wheel);
  engine::Object& row = ImageBox("Row", 10, 10, 50, 50, a);  // a plain child of A, drawn over it
  const struct {
    const char* where;
    engine::Vec2 at;
    engine::Vec2 notches;
    const char* expected;  // nullptr: nobody takes it
  } cases[] = {
      {"over the receiver", {150, 150}, {0, -1}, "A:Scroll 0,-1 at 150"},
      {"over a child of it",
       {row.Rect().WorldRect().center().x, row.Rect().WorldRect().center().y},
       {0, 2},
       "A:Scroll 0,2 at 135"},
      {"sideways", {150, 250}, {-1, 0}, "A:Scroll -1,0 at 150"},
      {"over a target without a receiver", {450, 150}, {0, 1}, nullptr},
      {"over nothing", {700, 700}, {0, -3}, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.where);
    wheel.clear();
    scene.Context().Input().BeginFrame();
    events.ProcessScroll(c.at, c.notches);
    if (c.expected) {
      EXPECT_THAT(wheel, ElementsAre(c.expected));
      EXPECT_EQ(scene.Context().Input().ScrollDelta(), (engine::Vec2{}))
          << "a wheel taken is not seen again by the focused control";
    } else {
      EXPECT_THAT(wheel, IsEmpty());
      EXPECT_EQ(scene.Context().Input().ScrollDelta(), c.notches);
    }
  }
  EXPECT_THAT(log, IsEmpty()) << "a wheel is no press";
}
