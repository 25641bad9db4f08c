/*
 * Checks the layout helpers against a live scene and plain vectors: building rows of children from
 * a prefab, destruction, component search, iteration, conditional insertion and random removal.
 * The scene tests rest on a two-step lifetime: an object that has to go is deactivated at once but
 * stays under its parent until FlushDestroyed runs, so the place of each check around that call
 * matters. The GenerateChildren tests share a fixture with five ready children and one registered
 * prefab; the other tests build what they need themselves.
 */
#include "core/layout/EnumerableExtensions.h"
#include "core/layout/ListExtensions.h"
#include "core/layout/ObjectExtensions.h"
#include "core/layout/RandomUtil.h"
#include "engine/AppContext.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace brelvin {
namespace {

std::vector<std::string> Names(const std::vector<engine::Object*>& objects) {
  std::vector<std::string> out;
  for (auto* o : objects) out.push_back(o->Name());
  return out;
}

class GenerateChildrenTest : public ::testing::Test {
 protected:
  // The prefab's factory gives each instance an Image, which the hand-made "Old" children lack, so
  // a test can tell a built child from one that was already there.
  void SetUp() override {
    scene.Context().Resources().RegisterPrefab(
        "Prefabs/Cell", [](engine::Scene& scene, engine::Object* parent) -> engine::Object& {
          auto& o = scene.CreateObject("Cell(Clone)", parent);
          o.AddComponent<engine::Image>();
          return o;
        });
    parent = &scene.CreateObject("Row");
    for (int i = 0; i < 5; ++i) parent->AddChild("Old " + std::to_string(i));
  }
  engine::Scene scene;
  engine::Object* parent = nullptr;
};

TEST_F(GenerateChildrenTest, FewerChildrenKeepsTheFirstAndRemovesTheRestAtTheEndOfTheFrame) {
  auto kept = ObjectExtensions::GenerateChildren(*parent, 3, "Item", "Prefabs/Cell");
  EXPECT_EQ(Names(kept), (std::vector<std::string>{"Old 0", "Old 1", "Old 2"}));
  EXPECT_EQ(parent->ChildCount(), 5u) << "destruction waits for the end of the frame";
  EXPECT_FALSE(parent->Child(3).ActiveSelf()) << "but the extra children stop showing at once";
  EXPECT_FALSE(parent->Child(4).ActiveSelf());
  scene.FlushDestroyed();
  EXPECT_EQ(parent->ChildCount(), 3u);
}

TEST_F(GenerateChildrenTest, MoreChildrenAddsInstancesNamedAfterTheirIndex) {
  // Five children exist and seven are wanted, so two are built. The number in a new name is the
  // child's position, hence "Item 5" and not "Item 0".
  auto all = ObjectExtensions::GenerateChildren(*parent, 7, "Item", "Prefabs/Cell");
  EXPECT_EQ(Names(all),
            (std::vector<std::string>{"Old 0", "Old 1", "Old 2", "Old 3", "Old 4", "Item 5", "Item 6"}));
  EXPECT_NE(all[6]->GetComponent<engine::Image>(), nullptr) << "built from the template";
  EXPECT_EQ(all[6]->Parent(), parent);
}

// After the first call three of the five children are on their way out but still hang under the
// parent. The second call may count only the two live ones and has to build positions 2 and 3;
// going by the raw child count would hand back objects that vanish at the flush.
TEST_F(GenerateChildrenTest, ASecondCallInTheSameFrameDoesNotReuseChildrenOnTheirWayOut) {
  ObjectExtensions::GenerateChildren(*parent, 2, "Item", "Prefabs/Cell");
  auto again = ObjectExtensions::GenerateChildren(*parent, 4, "Item", "Prefabs/Cell");
  EXPECT_EQ(Names(again), (std::vector<std::string>{"Old 0", "Old 1", "Item 2", "Item 3"}));
  for (auto* o : again) EXPECT_FALSE(o->IsDestroying());
}

TEST_F(GenerateChildrenTest, AnUnknownTemplateIsAnError) {
  // Six is one more than the row holds, so an instance has to be built and the template is really
  // looked up.
  EXPECT_THROW(ObjectExtensions::GenerateChildren(*parent, 6, "Item", "Prefabs/Nothing"),
               engine::ResourceNotFound);
}

TEST(ObjectExtensionsTest, DestroyDeactivatesAtOnceAndFreesAtTheEndOfTheFrame) {
  engine::Scene scene;
  auto& o = scene.CreateObject("Panel");
  // The Ref can still be asked after the flush, when the plain reference o may no longer be used.
  engine::Ref<engine::Object> ref(o);
  ObjectExtensions::Destroy(&o);
  EXPECT_FALSE(o.ActiveSelf());
  EXPECT_TRUE(ref.IsAlive());
  scene.FlushDestroyed();
  EXPECT_FALSE(ref.IsAlive());
  ObjectExtensions::Destroy(static_cast<engine::Object*>(nullptr));  // absent: nothing to do
}

TEST(ObjectExtensionsTest, FindAllWalksTheSubtreeDepthFirstIncludingInactiveObjects) {
  engine::Scene scene;
  auto& root = scene.CreateObject("Root");
  auto& a = root.AddChild("A");
  auto& a1 = a.AddChild("A1");
  auto& b = root.AddChild("B");
  // The groups are added in another order than the walk, so the expected order can come only from
  // the hierarchy. A1 carries two groups and both must be reported.
  root.AddComponent<engine::CanvasGroup>();
  a1.AddComponent<engine::CanvasGroup>();
  a1.AddComponent<engine::CanvasGroup>();
  b.AddComponent<engine::CanvasGroup>();
  a.AddComponent<engine::CanvasGroup>();
  a.SetActive(false);
  std::vector<std::string> order;
  for (auto* g : ObjectExtensions::FindAll<engine::CanvasGroup>(root)) order.push_back(g->Name());
  EXPECT_EQ(order, (std::vector<std::string>{"Root", "A", "A1", "A1", "B"}));

  int visited = 0;
  for (auto* g : ObjectExtensions::FindAll<engine::CanvasGroup>(root)) {
    ++visited;
    if (g->Name() == "A") break;  // a caller that stops early stops the walk
  }
  EXPECT_EQ(visited, 2);
  EXPECT_TRUE(ObjectExtensions::FindAll<engine::Image>(root).begin() ==
              ObjectExtensions::FindAll<engine::Image>(root).end());
}

TEST(EnumerableExtensionsTest, ForEachVisitsInOrderAndLetsAFailureThrough) {
  std::vector<int> seen;
  EnumerableExtensions::ForEach(std::vector<int>{3, 1, 2}, [&](int v) { seen.push_back(v); });
  EXPECT_EQ(seen, (std::vector<int>{3, 1, 2}));
  seen.clear();
  EXPECT_THROW(EnumerableExtensions::ForEach(std::vector<int>{1, 2, 3},
                                             [&](int v) {
                                               if (v == 2) throw std::runtime_error("stop");
                                               seen.push_back(v);
                                             }),
               std::runtime_error);
  // 1 is recorded, 2 throws before its push_back and 3 is never reached.
  EXPECT_EQ(seen, (std::vector<int>{1}));
}

TEST(ListExtensionsTest, InsertWhen) {
  struct Case {
    std::vector<int> list;
    int threshold;  // the item goes before the first element above it
    int expectedIndex;
    std::vector<int> expected;
  };
  // The inserted item is 0. With threshold 1 over {1, 2, 3} the first greater element is 2, so 0
  // takes its index, 1. Without a match the index is size - 1, or 0 for an empty list.
  const std::vector<Case> cases = {
      {{1, 2, 3}, 1, 1, {1, 0, 2, 3}},
      {{1, 2, 3}, 0, 0, {0, 1, 2, 3}},
      {{1, 2, 3}, 9, 2, {1, 2, 0, 3}},  // none meets the condition: before the last element
      {{}, 9, 0, {0}},
      {{5}, 9, 0, {0, 5}},
  };
  for (const Case& c : cases) {
    auto list = c.list;
    const int index = ListExtensions::InsertWhen(list, 0, [&](int v) { return v > c.threshold; });
    EXPECT_EQ(index, c.expectedIndex) << "threshold " << c.threshold << " over " << c.list.size() << " items";
    EXPECT_EQ(list, c.expected);
  }
}

TEST(RandomUtilTest, RemoveRandomTakesOneElementUniformly) {
  // A fixed seed keeps the draws the same from run to run, so the bounds below do not fail now and
  // then by chance.
  RandomUtil::Seed(7);
  std::vector<std::string> one{"only"};
  EXPECT_EQ(RandomUtil::RemoveRandom(one), "only");
  EXPECT_TRUE(one.empty());
  EXPECT_THROW(RandomUtil::RemoveRandom(one), std::out_of_range);

  std::map<int, int> counts;
  // 3000 draws over three values give about 1000 each. The standard deviation is sqrt(3000 * 1/3 *
  // 2/3), about 26, so a margin of 150 is more than five of them.
  for (int round = 0; round < 3000; ++round) {
    std::vector<int> deck{0, 1, 2};
    ++counts[RandomUtil::RemoveRandom(deck)];
    ASSERT_EQ(deck.size(), 2u);
  }
  for (int v = 0; v < 3; ++v) {
    EXPECT_GT(counts[v], 850) << v << " is drawn about a third of the time";
    EXPECT_LT(counts[v], 1150) << v;
  }
}

}  // namespace
}  // namespace brelvin
