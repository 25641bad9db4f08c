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
