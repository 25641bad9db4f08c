// The per-frame passes call only the components that have something to run, from lists kept in tree order.
// Whatever a hook does to the tree in the middle of a pass, the calls must come in the order, and with the
// refusals, of a walk over the whole tree; these tests run the same scripted frames both ways and compare.
#include "engine/scene/Scene.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

using engine::Object;
using engine::Scene;

// What the scripted frames do, and what they record.
struct Script {
  std::vector<std::string> log;
  // Actions keyed by "frame:tag:hook", run once when that call happens.
  std::map<std::string, std::function<void()>> actions;
  int frame = 0;
  void Hook(const std::string& tag, const char* hook) {
    log.push_back(std::to_string(frame) + " " + tag + " " + hook);
    const auto it = actions.find(std::to_string(frame) + ":" + tag + ":" + hook);
    if (it == actions.end()) return;
    auto action = std::move(it->second);
    actions.erase(it);
    try {
      action();
    } catch (const std::logic_error& e) {
      log.push_back(std::string("refused: ") + e.what());
    }
  }
};

// Overrides every per-frame hook.
struct Busy : engine::Component {
  Busy(Script& s, std::string tag) : s(s), tag(std::move(tag)) {}
  Script& s;
  std::string tag;
  void Start() override { s.Hook(tag, "Start"); }
  void FixedUpdate(float) override { s.Hook(tag, "FixedUpdate"); }
  void Update(float) override { s.Hook(tag, "Update"); }
  void LateUpdate(float) override { s.Hook(tag, "LateUpdate"); }
  void OnDisable() override { s.Hook(tag, "OnDisable"); }
};
// Only starts: after its Start nothing of it runs in the passes.
struct StartOnly : engine::Component {
  StartOnly(Script& s, std::string tag) : s(s), tag(std::move(tag)) {}
  Script& s;
  std::string tag;
  void Start() override { s.Hook(tag, "Start"); }
};
// Only runs late.
struct LateOnly : engine::Component {
  LateOnly(Script& s, std::string tag) : s(s), tag(std::move(tag)) {}
  Script& s;
  std::string tag;
  void LateUpdate(float) override { s.Hook(tag, "LateUpdate"); }
};

// Runs `frames` frames of the app's order (a fixed step, update, late update, the end-of-frame frees).
void RunFrames(Scene& scene, Script& s, int frames) {
  for (int i = 0; i < frames; ++i, ++s.frame) {
    scene.FixedUpdate(0.02f);
    scene.Update(0.016f);
    scene.LateUpdate(0.016f);
    scene.FlushDestroyed();
  }
}

// A tree with changes scripted into the passes of its first frames: objects and components added above,
// below, beside and after the running one, destroyed, (de)activated, enabled, reparented in both
// directions across the walk, reordered where allowed and where refused.
std::vector<std::string> Play(bool referenceWalk) {
  Script s;
  Scene scene;
  scene.SetReferenceWalk(referenceWalk);
  Object& a = scene.CreateObject("A");
  a.AddComponent<Busy>(s, "a");
  Object& a1 = a.AddChild("A1");
  a1.AddComponent<Busy>(s, "a1");
  a1.AddComponent<StartOnly>(s, "a1.start");
  Object& a2 = a.AddChild("A2");
  a2.AddComponent<LateOnly>(s, "a2.late");
  a2.AddComponent<engine::Component>();  // nothing to run at all
  Object& b = scene.CreateObject("B");
  auto& bBusy = b.AddComponent<Busy>(s, "b");
  Object& b1 = b.AddChild("B1");
  b1.AddComponent<Busy>(s, "b1");
  Object& b2 = b.AddChild("B2");
  b2.AddComponent<Busy>(s, "b2");
  auto& b2Off = b2.AddComponent<Busy>(s, "b2.off");
  b2Off.SetEnabled(false);
  Object& c = scene.CreateObject("C");
  c.AddComponent<Busy>(s, "c");
  Object& c1 = c.AddChild("C1");
  c1.AddComponent<Busy>(s, "c1");

  auto& act = s.actions;
  // Frame 0: new components on the running object and on objects before and after it.
  act["0:a1:Update"] = [&] {
    a1.AddComponent<Busy>(s, "a1.new");  // joins this pass, after a1
    a.AddComponent<Busy>(s, "a.new");    // its object's turn has passed
    b1.AddComponent<Busy>(s, "b1.new");  // its turn is to come
    a1.AddChild("A1x").AddComponent<Busy>(s, "a1x");
    scene.CreateObject("D").AddComponent<Busy>(s, "d");
  };
  act["0:b:FixedUpdate"] = [&] { b2Off.SetEnabled(true); };
  act["0:b1:Update"] = [&] { b1.SetActive(false); };      // its children and the rest of its components stop
  act["0:c:LateUpdate"] = [&] { c.SetSiblingIndex(0); };  // refused: its list is walked
  // Frame 1: reparenting across the walk, both ways, and reordering a list outside the walk.
  act["1:b:Update"] = [&] {
    c1.SetParent(&a);   // moved behind: skipped this pass
    a2.SetParent(&b2);  // moved ahead: runs again in this pass
    b1.SetActive(true);
  };
  act["1:b2:Update"] = [&] { a1.SetSiblingIndex(1); };  // A's list is not walked now
  act["1:b2:LateUpdate"] = [&] { b.SetParent(&c); };    // refused: B's list is walked
  act["1:b2:FixedUpdate"] = [&] { c1.SetParent(&b); };  // refused: B's children are being walked
  act["1:c:FixedUpdate"] = [&] { a1.SetParent(&c); };   // C's children are next: A1 runs a second time
  // Frame 2: destroying the running object, a later one and a component; deactivating what comes next.
  act["2:a1:Update"] = [&] {
    scene.Destroy(a1);
    scene.Destroy(bBusy);
    b2.SetActive(false);
  };
  act["2:b1:LateUpdate"] = [&] {
    scene.Destroy(c);
    b2.SetActive(true);
  };
  act["3:a:Update"] = [&] { scene.CreateObject("E").AddComponent<StartOnly>(s, "e.start"); };
  RunFrames(scene, s, 6);
  EXPECT_TRUE(s.actions.empty()) << "every scripted change ran";
  return s.log;
}

TEST(ScenePassOrder, ListedPassesCallWhatTheTreeWalkCallsInItsOrderWhileTheTreeChanges) {
  const std::vector<std::string> walked = Play(true);
  const std::vector<std::string> listed = Play(false);
  EXPECT_EQ(listed, walked);
  // The script did what it meant to: what it added ran in the pass it was added in or not, as the walk
  // would have it, and the refusals came.
  using testing::Contains;
  using testing::HasSubstr;
  using testing::Not;
  EXPECT_THAT(walked, Contains("0 a1.new Update"));
  EXPECT_THAT(walked, Not(Contains("0 a.new Update")));
  EXPECT_THAT(walked, Contains("0 d Update"));
  EXPECT_THAT(walked, Not(Contains("0 b1.new Update")));
  EXPECT_THAT(walked, Contains("0 b2.off Update"));
  EXPECT_THAT(walked, Not(Contains("1 c1 Update")));
  EXPECT_THAT(walked, Contains("1 a2.late LateUpdate"));
  EXPECT_THAT(walked, Contains(HasSubstr("refused: SetSiblingIndex of 'C'")));
  EXPECT_THAT(walked, Contains(HasSubstr("refused: SetParent of 'B'")));
  EXPECT_THAT(walked, Contains(HasSubstr("refused: SetParent of 'C1' refused: the new parent's child list")));
  EXPECT_EQ(std::count(walked.begin(), walked.end(), "1 a1 FixedUpdate"), 2);
  EXPECT_THAT(walked, Contains("3 e.start Start"));
}

TEST(ScenePassOrder, ComponentsWithNothingToRunLeaveTheLists) {
  Script s;
  Scene scene;
  Object& a = scene.CreateObject("A");
  a.AddComponent<StartOnly>(s, "start");
  a.AddComponent<LateOnly>(s, "late");
  for (int i = 0; i < 10; ++i) a.AddChild("idle").AddComponent<engine::Component>();
  RunFrames(scene, s, 1);
  EXPECT_THAT(s.log, testing::ElementsAre("0 start Start", "0 late LateUpdate"));
  RunFrames(scene, s, 1);
  // Each list keeps what still runs in its pass: the late hook, nothing else (transforms included).
  EXPECT_EQ(scene.PassListSizes(), (std::array<std::size_t, 3>{0, 0, 1}));
  EXPECT_THAT(s.log, testing::ElementsAre("0 start Start", "0 late LateUpdate", "1 late LateUpdate"));
}

}  // namespace
