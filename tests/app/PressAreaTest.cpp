// Every element of the sheet a player presses, on every map, on a 640x360 landscape phone: each takes presses
// in an area of at least a fingertip, a press at its middle reaches it, and a house keeps a fingertip of its
// own where a fence's grown area reaches into it.
#include "core/interaction/SelectableItem.h"
#include "engine/AppContext.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "game/scoring/PlanCardController.h"
#include "game/scoring/PlansCardController.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/MapType.h"
#include "tests/app/SheetSceneFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using sheet_scene_test::FencePath;
using sheet_scene_test::HousePath;
using sheet_scene_test::SceneApp;
using sheet_scene_test::Screen;

constexpr float kFingertip = brelvin::SelectableItem::kMinimumPressSize;

// The graphic that takes the element's presses: its own picture, or the clear area laid over it.
const engine::Graphic* PressGraphic(const engine::Object& element) {
  if (const engine::Graphic* g = element.Rect().GetGraphic(); g && g->RaycastTarget()) return g;
  for (const auto& child : element.Children())
    if (const engine::Graphic* g = child->Rect().GetGraphic();
        g && g->RaycastTarget() && g->MinimumPressSize() > 0)
      return g;
  return nullptr;
}

// The element a press at `at` reaches: the one whose selectable item takes it.
engine::Object* Reached(SceneApp& s, engine::Vec2 at) {
  for (engine::Object* o = s.app.Context().CurrentEventSystem()->Raycast(at); o; o = o->Parent())
    if (auto* item = o->GetComponent<brelvin::SelectableItem>(); item && item->IsActiveAndEnabled()) return o;
  return nullptr;
}

std::string Name(const engine::Object* o) {
  return o ? o->Path() : "nothing";
}

void ShowMap(SceneApp& s, std::size_t index) {
  s.scene.Configuration->SetSelectedIndex(static_cast<int>(index));
  s.app.Advance(0.3);
}

bool InPlanStack(const engine::Object& o) {
  for (const engine::Object* p = &o; p; p = p->Parent())
    if (p->Name() == "Plan Cards") return true;
  return false;
}

// Checks every shown pressable element of the map, those of the plan stack (`plans`) or all the others;
// returns how many it walked.
std::size_t Walk(SceneApp& s, const std::string& map, bool plans) {
  std::size_t walked = 0;
  for (brelvin::SelectableItem* item : s.scene.Map->GetComponentsInChildren<brelvin::SelectableItem>(false)) {
    engine::Object& element = item->GetObject();
    if (!item->IsActiveAndEnabled() || InPlanStack(element) != plans) continue;
    const engine::Graphic* graphic = PressGraphic(element);
    EXPECT_NE(graphic, nullptr) << map << ": " << element.Path() << " has nothing that takes presses";
    if (!graphic) continue;
    ++walked;
    const engine::Rect area = graphic->PressArea();
    EXPECT_GE(area.width, kFingertip - 0.01f) << map << ": " << element.Path();
    EXPECT_GE(area.height, kFingertip - 0.01f) << map << ": " << element.Path();
    const engine::Rect drawn = element.Rect().WorldRect();
    const engine::Vec2 middle = drawn.center();
    EXPECT_EQ(Reached(s, middle), &element)
        << map << ": a press at the middle of " << element.Path() << " reaches " << Name(Reached(s, middle))
        << " (hits " << Name(s.app.Context().CurrentEventSystem()->Raycast(middle)) << ")";
    // An element drawn at least a fingertip large keeps a fingertip around its middle.
    if (drawn.width >= kFingertip && drawn.height >= kFingertip) {
      const float h = kFingertip / 2 - 0.5f;
      for (const engine::Vec2 d :
           {engine::Vec2{-h, -h}, engine::Vec2{h, -h}, engine::Vec2{-h, h}, engine::Vec2{h, h}})
        EXPECT_EQ(Reached(s, middle + d), &element)
            << map << ": a press " << d.x << "," << d.y << " from the middle of " << element.Path()
            << " reaches " << Name(Reached(s, middle + d));
    }
  }
  return walked;
}

TEST(PressArea, EveryPressableElementOfEveryMapTakesAFingertipAndItsMiddleReachesIt) {
  SceneApp s(Screen(640, 360));
  s.app.Advance(0.6);  // the free sheet has made its elements selectable
  const std::size_t maps = s.scene.Configuration->MapConfigurations.size();
  ASSERT_EQ(maps, 7u);
  for (std::size_t m = 0; m < maps; ++m) {
    ShowMap(s, m);
    const std::string map(ToString(s.scene.Configuration->SelectedMap()->Type()));
    // Houses, fences and estates of the three streets at least, and the boards' boxes.
    EXPECT_GT(Walk(s, map, false), 33u + 30u + 33u) << map;
    // The plan cards, closed, lie in a stack whose top card covers the others: opened side by side, each.
    auto cards = s.scene.Map->GetComponentsInChildren<brelvin::PlanCardController>(false);
    ASSERT_EQ(cards.size(), 3u) << map;
    auto* stack = s.scene.Map->GetComponentsInChildren<brelvin::PlansCardController>(false).front();
    stack->TryOpen();
    s.app.Advance(1.5);
    EXPECT_GE(Walk(s, map, true), 3u) << map;
    stack->TryClose();
    s.app.Advance(1.5);
  }
}

// Along a street, from a house's middle to the next house's: the house, then its fence, then the next house,
// never mixed; the house's body goes to the house and the fence's slot, between the outlines and over their
// strokes, to the fence.
TEST(PressArea, AlongAStreetHousesAndFencesNeverTakeEachOthersPresses) {
  for (const engine::ScreenSize size : {engine::ScreenSize{640, 360}, engine::ScreenSize{1920, 1080}}) {
    SceneApp s(Screen(size.width, size.height));
    s.app.Advance(0.6);
    const std::string at = std::to_string(size.width) + "x" + std::to_string(size.height);
    for (int street = 0; street < 3; ++street)
      for (int i = 0; i + 1 < static_cast<int>(s.scene.Houses[static_cast<std::size_t>(street)].size());
           ++i) {
        engine::Object* house = &s.app.Find(HousePath(street, i));
        engine::Object* next = &s.app.Find(HousePath(street, i + 1));
        engine::Object* fence = &s.app.Find(FencePath(street, i));
        const engine::Rect h = house->Rect().WorldRect();
        const engine::Rect f = fence->Rect().WorldRect();
        const float y = h.center().y;
        std::vector<engine::Object*> order;
        for (float x = h.center().x; x <= next->Rect().WorldRect().center().x; x += 0.25f) {
          engine::Object* reached = Reached(s, {x, y});
          const std::string where = at + " " + house->Path() + " +" + std::to_string(x - h.center().x);
          ASSERT_TRUE(reached == house || reached == fence || reached == next)
              << where << ": " << Name(reached);
          if (order.empty() || order.back() != reached) order.push_back(reached);
          // The house keeps its body but the outline's stroke (0.4 of its cell each side of the middle),
          // the fence its whole slot.
          if (x - h.center().x <= 0.39f * h.width) {
            EXPECT_EQ(reached, house) << where;
          }
          if (std::abs(x - f.center().x) <= 0.45f * f.width) {
            EXPECT_EQ(reached, fence) << where;
          }
        }
        EXPECT_EQ(order, (std::vector<engine::Object*>{house, fence, next})) << at << " " << fence->Path();
      }
  }
}

}  // namespace
