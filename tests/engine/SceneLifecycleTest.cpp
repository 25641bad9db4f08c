/*
 * Puts small scenes through activation, updates, destruction and lookup, and checks what
 * components and handles see. Recorder components append hook names to a log owned by the test, so
 * a life becomes one ordered list that can be compared exactly. Destruction takes two steps:
 * Scene::Destroy marks the target at once, and FlushDestroyed frees it, so references stay usable
 * in between. Logs are declared before the Scene because components hold them by reference and
 * must not outlive them.
 */
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

using engine::Object;
using engine::Ref;
using engine::Scene;

// The tag is joined to the hook name without a separator, so callers supply the dot themselves:
// "r." gives "r.OnDisable", and the default empty tag gives plain "OnDisable".
struct Recorder : engine::Component {
  explicit Recorder(std::vector<std::string>& log, std::string tag = "") : log(log), tag(std::move(tag)) {}
  std::vector<std::string>& log;
  std::string tag;
  void Awake() override { log.push_back(tag + "Awake"); }
  void OnEnable() override { log.push_back(tag + "OnEnable"); }
  void Start() override { log.push_back(tag + "Start"); }
  void Update(float) override { log.push_back(tag + "Update"); }
  void OnDisable() override { log.push_back(tag + "OnDisable"); }
  void OnDestroy() override { log.push_back(tag + "OnDestroy"); }
};

TEST(SceneLifecycle, HooksRunInOrderAcrossAFullLife) {
  std::vector<std::string> log;
  Scene scene;
  Object& obj = scene.CreateObject("A");
  obj.AddComponent<Recorder>(log);
  scene.Update(0.016f);
  // The second pass adds only "Update" to the log: Start ran just before the first Update and is
  // not repeated.
  scene.Update(0.016f);
  obj.SetActive(false);
  scene.Update(0.016f);  // inactive: no Update
  // Reactivation repeats OnEnable but neither Awake nor Start, which happen once in a component's
  // life.
  obj.SetActive(true);
  scene.Destroy(obj);
  scene.FlushDestroyed();
  EXPECT_THAT(log, testing::ElementsAre("Awake", "OnEnable", "Start", "Update", "Update", "OnDisable",
                                        "OnEnable", "OnDisable", "OnDestroy"));
}

TEST(SceneLifecycle, ComponentUnderInactiveParentWaitsForActivation) {
  std::vector<std::string> log;
  Scene scene;
  Object& parent = scene.CreateObject("P");
  // The parent is switched off before the child exists, so the Recorder is added to an already
  // inactive hierarchy and even its Awake is held back.
  parent.SetActive(false);
  Object& child = parent.AddChild("C");
  child.AddComponent<Recorder>(log);
  EXPECT_TRUE(log.empty());
  EXPECT_FALSE(child.ActiveInHierarchy());
  // The child's own flag was never touched, so activating the parent is enough. Start is missing
  // from the expected list because no Update runs here.
  parent.SetActive(true);
  EXPECT_THAT(log, testing::ElementsAre("Awake", "OnEnable"));
}

// Whether an object is active in the hierarchy, by walking its ancestors (what the scene remembers must
// always agree).
bool ActiveByWalk(const Object& object) {
  // Recomputes the answer from the ActiveSelf flags without calling ActiveInHierarchy, so a stale
  // remembered value cannot leak into the expected one. A root's Parent() is null, which ends the
  // loop.
  for (const Object* o = &object; o; o = o->Parent())
    if (!o->ActiveSelf()) return false;
  return true;
}

// Asks its object's activity from inside its hooks.
struct ActivityProbe : engine::Component {
  // One entry per hook call, in call order.
  std::vector<bool> seen;
  void OnEnable() override { seen.push_back(GetObject().ActiveInHierarchy()); }
  void OnDisable() override { seen.push_back(GetObject().ActiveInHierarchy()); }
};

TEST(SceneLifecycle, ActivityInTheHierarchyFollowsEveryChangeAfterItWasAsked) {
  Scene scene;
  Object& root = scene.CreateObject("R");
  Object& a = root.AddChild("A");
  Object& b = a.AddChild("B");
  Object& c = b.AddChild("C");
  Object& side = root.AddChild("S");
  // With S inactive, moving C below it must change C's activity although nobody calls SetActive on
  // C.
  side.SetActive(false);
  // C is active at this point, so the probe's first entry comes from OnEnable and index 0 is true.
  auto& probe = c.AddComponent<ActivityProbe>();
  const std::vector<Object*> all = {&root, &a, &b, &c, &side};
  // The steps are cumulative: each one starts from the tree the previous one left. For example,
  // "that object goes active" affects C only because the step before moved C below S. Reordering
  // or removing a step changes what later ones test.
  const struct {
    const char* what;
    std::function<void()> change;
  } steps[] = {
      {"nothing yet", [] {}},
      {"a middle ancestor goes inactive", [&] { a.SetActive(false); }},
      {"and active again", [&] { a.SetActive(true); }},
      {"the leaf moves below an inactive object", [&] { c.SetParent(&side); }},
      {"that object goes active", [&] { side.SetActive(true); }},
      {"and inactive again", [&] { side.SetActive(false); }},
      {"the leaf moves back", [&] { c.SetParent(&b); }},
      {"the leaf's parent goes inactive", [&] { b.SetActive(false); }},
      {"the leaf becomes a root", [&] { c.SetParent(nullptr); }},
      {"the leaf returns below the inactive parent", [&] { c.SetParent(&b); }},
      {"the root goes inactive", [&] { b.SetActive(true), root.SetActive(false); }},
      {"the root comes back", [&] { root.SetActive(true); }},
      {"a middle ancestor is destroyed", [&] { scene.Destroy(a); }},
  };
  for (const auto& step : steps) {
    // Asked before the change too, so that a stale answer would be the one remembered.
    for (const Object* o : all) (void)o->ActiveInHierarchy();
    step.change();
    // The last step destroys A, but nothing is flushed before this loop, so the pointers in all
    // still refer to live objects.
    for (const Object* o : all)
      EXPECT_EQ(o->ActiveInHierarchy(), ActiveByWalk(*o)) << step.what << ": " << o->Name();
  }
  // Its hooks saw the new state each time it changed: enabled when active, disabled when not.
  ASSERT_FALSE(probe.seen.empty());
  // Enables and disables must alternate: true on being added, false when A goes inactive, true
  // when it returns, and so on. A missed or doubled hook would break the even/odd pattern from
  // there on.
  for (std::size_t i = 0; i < probe.seen.size(); ++i) EXPECT_EQ(probe.seen[i], i % 2 == 0) << "hook " << i;
}

TEST(SceneLifecycle, DisablingAComponentOnlyDisablesIt) {
  std::vector<std::string> log;
  Scene scene;
  Object& obj = scene.CreateObject("A");
  auto& r = obj.AddComponent<Recorder>(log);
  r.SetEnabled(false);
  // The component is disabled before its first pass, so Start is postponed rather than lost; it
  // runs in the next Update, directly before the component's own Update.
  scene.Update(0);
  r.SetEnabled(true);
  scene.Update(0);
  EXPECT_THAT(log, testing::ElementsAre("Awake", "OnEnable", "OnDisable", "OnEnable", "Start", "Update"));
}

TEST(SceneLifecycle, DeactivatingAnAncestorDisablesTheWholeSubtreeParentFirst) {
  std::vector<std::string> log;
  Scene scene;
  Object& root = scene.CreateObject("R");
  root.AddComponent<Recorder>(log, "r.");
  Object& child = root.AddChild("C");
  child.AddComponent<Recorder>(log, "c.");
  Object& hidden = root.AddChild("H");
  // Switched off before its Recorder is added, so that Recorder never wakes. Its own flag also
  // keeps it off while the root is toggled, which is why no "h." entry is expected.
  hidden.SetActive(false);
  hidden.AddComponent<Recorder>(log, "h.");
  log.clear();
  root.SetActive(false);
  // Enabling goes parent first as well; it does not mirror the disabling order.
  root.SetActive(true);
  EXPECT_THAT(log, testing::ElementsAre("r.OnDisable", "c.OnDisable", "r.OnEnable", "c.OnEnable"));
}

TEST(SceneRef, ReadsAbsentOnlyOnceTheTargetIsFreedAtTheEndOfTheFrame) {
  Scene scene;
  Object& obj = scene.CreateObject("A");
  Object& child = obj.AddChild("B");
  Ref<Object> ref = &obj;
  Ref<Object> childRef = &child;
  // Neither the child nor its rect is passed to Destroy. Their handles must go absent merely
  // because the parent's subtree is freed.
  Ref<engine::Component> rectRef = &child.Rect();
  scene.Destroy(obj);
  // Destroyed but not yet flushed: the handle still resolves, and reading obj through its
  // reference below is still valid.
  EXPECT_TRUE(ref);
  EXPECT_FALSE(obj.ActiveSelf());
  EXPECT_TRUE(obj.IsDestroying());
  scene.FlushDestroyed();
  EXPECT_FALSE(ref);
  EXPECT_FALSE(childRef);
  EXPECT_FALSE(rectRef);
  EXPECT_TRUE(scene.Roots().empty());
}

TEST(SceneRef, ANewObjectInTheSameSlotDoesNotReviveAnOldHandle) {
  Scene scene;
  Ref<Object> old = &scene.CreateObject("A");
  scene.Destroy(*old);
  scene.FlushDestroyed();
  // Created after the flush, so it may take over the slot the freed object left. The old handle
  // must stay absent even then.
  Object& fresh = scene.CreateObject("B");
  EXPECT_FALSE(old);
  EXPECT_EQ(Ref<Object>(&fresh).Get(), &fresh);
}

// A handle taken in a component's constructor already names it: components are tracked from the start.
struct TakesAHandleOnItself : engine::Component {
  TakesAHandleOnItself() : self(this) {}
  Ref<engine::Component> self;
};

TEST(SceneRef, AComponentCanTakeAHandleOnItselfWhileItIsBuilt) {
  Scene scene;
  auto& c = scene.CreateObject("A").AddComponent<TakesAHandleOnItself>();
  EXPECT_EQ(c.self.Get(), &c);
  scene.Destroy(c);
  scene.FlushDestroyed();
  // Find's result is dereferenced without a check because destroying a component leaves its object
  // in the scene.
  EXPECT_FALSE(scene.Find("A")->GetComponent<TakesAHandleOnItself>());
}

#ifndef NDEBUG
// Reaching through a handle whose target is gone is a programming error, stopped where it happens instead of
// handing on a null pointer (checked builds only; Get() is the way to ask).
TEST(SceneRefDeathTest, DereferencingAHandleWhoseTargetIsGoneFailsAnAssertion) {
  // The threadsafe style runs the death statement in a re-executed test binary instead of a bare
  // fork, which matters if other threads are running.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  Scene scene;
  Ref<Object> gone = &scene.CreateObject("A");
  scene.Destroy(*gone);
  scene.FlushDestroyed();
  ASSERT_EQ(gone.Get(), nullptr);
  EXPECT_DEATH((void)gone->Name(), "target is gone");
  EXPECT_DEATH((void)(*gone).Name(), "target is gone");
  // A handle that was never set fails the same assertion as one whose target was freed.
  Ref<Object> never;
  EXPECT_DEATH((void)never->Name(), "target is gone");
}
#endif

// Find hands out what its caller may change: a mutable object from a mutable tree, a const one from a const
// tree.
TEST(SceneFind, AConstTreeHandsOutConstObjects) {
  // declval is used only inside decltype, so no object is built; a wrong return type stops
  // compilation instead of failing at run time.
  static_assert(std::is_same_v<decltype(std::declval<const Object&>().Find("")), const Object*>);
  static_assert(std::is_same_v<decltype(std::declval<Object&>().Find("")), Object*>);
  static_assert(std::is_same_v<decltype(std::declval<const Scene&>().Find("")), const Object*>);
  static_assert(std::is_same_v<decltype(std::declval<Scene&>().Find("")), Object*>);
  Scene scene;
  Object& root = scene.CreateObject("Root");
  Object& leaf = root.AddChild("Branch").AddChild("Leaf");
  const Scene& view = scene;
  // A path given to the scene starts with the root's name, while one given to an object starts
  // with a child's name, as in the next check.
  EXPECT_EQ(view.Find("Root/Branch/Leaf"), &leaf);
  EXPECT_EQ(std::as_const(root).Find("Branch/Leaf"), &leaf);
  EXPECT_EQ(scene.Find("Root/Branch/Leaf"), &leaf);
  // A path that matches only in part yields null, not the deepest object reached.
  EXPECT_EQ(root.Find("Branch/Nothing"), nullptr);
  EXPECT_EQ(view.Find("Nothing"), nullptr);
}

TEST(SceneDestroy, AComponentIsRemovedAtTheEndOfTheFrame) {
  std::vector<std::string> log;
  Scene scene;
  Object& obj = scene.CreateObject("A");
  auto& r = obj.AddComponent<Recorder>(log);
  log.clear();
  scene.Destroy(r);
  EXPECT_EQ(obj.GetComponent<Recorder>(), nullptr) << "a component being destroyed is no longer found";
  scene.FlushDestroyed();
  EXPECT_THAT(log, testing::ElementsAre("OnDisable", "OnDestroy"));
  // The component left over is the RectTransform the object was created with, the one Rect()
  // returns.
  EXPECT_EQ(obj.Components().size(), 1u);
}

// Keeps using its object after destroying it, which works because the free waits for the flush.
// The child it adds to the dying object goes away with it.
struct SelfDestroyer : engine::Component {
  void Update(float) override {
    GetScene().Destroy(GetObject());
    GetObject().AddChild("spawned during the pass");
  }
};

TEST(SceneDestroy, DestroyingDuringAPassIsDeferredAndReparentingIsRefused) {
  Scene scene;
  Object& a = scene.CreateObject("A");
  a.AddComponent<SelfDestroyer>();
  Object& b = scene.CreateObject("B");
  scene.Update(0);
  // The destroyed object keeps its place among the roots until the flush, so the list being walked
  // does not shrink under the pass.
  EXPECT_EQ(scene.Roots().size(), 2u);
  scene.FlushDestroyed();
  ASSERT_EQ(scene.Roots().size(), 1u);
  EXPECT_EQ(scene.Roots()[0].get(), &b);

  // Catches the refusal inside the hook, since an exception that left Update would be logged by
  // the scene and the test could not read its text.
  struct Reparenter : engine::Component {
    Object* target = nullptr;
    std::string error;
    void Update(float) override {
      try {
        GetObject().SetParent(target);
      } catch (const std::logic_error& e) {
        error = e.what();
      }
    }
  };
  Object& other = scene.CreateObject("Other");
  auto& rep = b.AddComponent<Reparenter>();
  // Must be set before the next Update: a null target would ask for B to become a root instead of
  // a child of Other.
  rep.target = &other;
  scene.Update(0);
  EXPECT_THAT(rep.error, testing::HasSubstr("Scene::Destroy"));
}

TEST(SceneLookup, FindsComponentsOnParentsAndSubtreeInTreeOrder) {
  struct Marker : engine::Component {
    explicit Marker(int v) : value(v) {}
    int value;
  };
  Scene scene;
  Object& root = scene.CreateObject("Root");
  root.AddComponent<Marker>(1);
  Object& a = root.AddChild("A");
  a.AddComponent<Marker>(2);
  Object& a1 = a.AddChild("A1");
  a1.AddComponent<Marker>(3);
  Object& b = root.AddChild("B");
  b.AddComponent<Marker>(4);
  b.SetActive(false);

  std::vector<int> all;
  // True includes inactive objects. The order is depth first, so A1's 3 comes before B's 4.
  for (auto* m : root.GetComponentsInChildren<Marker>(true)) all.push_back(m->value);
  EXPECT_THAT(all, testing::ElementsAre(1, 2, 3, 4));
  std::vector<int> shown;
  for (auto* m : root.GetComponentsInChildren<Marker>(false)) shown.push_back(m->value);
  EXPECT_THAT(shown, testing::ElementsAre(1, 2, 3));
  // The search starts at the object itself, so A1 finds its own marker 3 and not A's 2.
  EXPECT_EQ(a1.GetComponentInParent<Marker>()->value, 3);
  EXPECT_EQ(scene.Find("Root/A/A1"), &a1);
  EXPECT_EQ(scene.Find("Root/Nope"), nullptr);
  EXPECT_EQ(a1.Path(), "Root/A/A1");
  b.SetSiblingIndex(0);
  EXPECT_EQ(&root.Child(0), &b);
  EXPECT_NE(a.GetInstanceID(), b.GetInstanceID());
}

// A hook that throws is logged with its object's name; the other components and the lifecycle go on.
struct Thrower : engine::Component {
  Thrower(std::vector<std::string>& log, std::string hook) : log(log), hook(std::move(hook)) {}
  std::vector<std::string>& log;
  std::string hook;
  // Logs before it throws, so the log holds the call whether or not this hook is the failing one.
  // The entry is the object name, a space and the hook, as in "A Awake".
  void Fail(const char* name) {
    log.push_back(GetObject().Name() + " " + name);
    if (hook == name) throw std::runtime_error(std::string(name) + " broke");
  }
  void Awake() override { Fail("Awake"); }
  void OnEnable() override { Fail("OnEnable"); }
  void Start() override { Fail("Start"); }
  void Update(float) override { Fail("Update"); }
  void OnDisable() override { Fail("OnDisable"); }
  void OnDestroy() override { Fail("OnDestroy"); }
};

TEST(SceneFailures, AThrowingHookIsLoggedAndTheRestOfTheSceneCarriesOn) {
  // Each round makes a different hook throw in a fresh scene, yet the expected log is the same in
  // all six.
  for (const std::string hook : {"Awake", "OnEnable", "Start", "Update", "OnDisable", "OnDestroy"}) {
    SCOPED_TRACE(hook);
    testing_support::LogCapture capture;
    std::vector<std::string> log;
    Scene scene;
    Object& a = scene.CreateObject("A");
    // Inactive while its components are added, so their Awake and OnEnable are delayed until after
    // log.clear() and show up in the expected list. B is active, so its two are cleared away.
    a.SetActive(false);
    a.AddComponent<Thrower>(log, hook);
    a.AddComponent<Recorder>(log, "A.");
    Object& b = scene.CreateObject("B");
    b.AddComponent<Recorder>(log, "B.");
    log.clear();
    a.SetActive(true);
    scene.Update(0);
    // A second pass shows that a Start that threw is not retried, while an Update that threw is
    // called again.
    scene.Update(0);
    scene.Destroy(a);
    scene.Destroy(b);
    scene.FlushDestroyed();
    EXPECT_THAT(log, testing::ElementsAre("A Awake", "A OnEnable", "A.Awake", "A.OnEnable", "A Start",
                                          "A Update", "A.Start", "A.Update", "B.Start", "B.Update",
                                          "A Update", "A.Update", "B.Update", "A OnDisable", "A.OnDisable",
                                          "B.OnDisable", "A OnDestroy", "A.OnDestroy", "B.OnDestroy"));
    EXPECT_TRUE(scene.Roots().empty()) << "every destroyed object is freed";
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, hook + " broke")) << hook;
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Error, "'A'")) << "the message names the object";
  }
}

TEST(SceneDestroy, HooksThatChangeTheDyingTreeDoNotDerailTheFlush) {
  // Grows the component list of its own dying object and the child list of the dying parent while
  // the flush is at work on that tree. The parent check covers a Spawner on a root.
  struct Spawner : engine::Component {
    void OnDestroy() override {
      for (int i = 0; i < 8; ++i) GetObject().AddComponent<engine::Component>();
      if (Object* parent = GetObject().Parent())
        for (int i = 0; i < 8; ++i) parent->AddChild("late " + std::to_string(i));
    }
  };
  std::vector<std::string> log;
  Scene scene;
  Object& root = scene.CreateObject("Root");
  Object& child = root.AddChild("Child");
  child.AddComponent<Spawner>();
  child.AddComponent<Recorder>(log, "Child.");
  // Comes after Child in the tree, so its OnDestroy shows that the flush got past the object whose
  // hook changed the lists.
  root.AddChild("Sibling").AddComponent<Recorder>(log, "Sibling.");
  log.clear();
  scene.Destroy(root);
  scene.FlushDestroyed();
  EXPECT_THAT(log, testing::ElementsAre("Child.OnDisable", "Sibling.OnDisable", "Child.OnDestroy",
                                        "Sibling.OnDestroy"));
  EXPECT_TRUE(scene.Roots().empty());
}

}  // namespace
