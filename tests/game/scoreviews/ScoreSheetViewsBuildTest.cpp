/*
 * Drives the builders of the score sheet views against real player models in a headless app, then
 * compares the resulting world rectangles, texts and active flags with the layout. Each test first
 * creates the parent objects a builder expects, such as slots, boxes or houses, and only then
 * calls it. The builders link views to models, so later steps change a model or select another map
 * and read the outcome from the view. Frames are run before positions are measured, and longer
 * advances let movements finish.
 */
#include "game/scoring/LandscaperController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardController.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlanCardValue.h"
#include "game/scoring/PlansCardController.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateCheckController.h"
#include "game/scoring/RealEstateCheckModel.h"
#include "game/scoring/RealEstateTypeContoller.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/ScoreSheetViews.h"
#include "game/scoring/TruckController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationRowController.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/TruckModel.h"
#include "tests/game/scoreviews/ScoreViewsFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using brelvin::MapType;
using engine::Vec2;

// Adds the loaded score sheet layout and a map object to the base fixture. The base SetUp has to
// run first because the map hangs on the canvas it creates. At scale 0.6 the 1400 x 700 map covers
// 840 x 420, which fits the 1000 x 600 canvas.
class ScoreSheetBuild : public scoreviews_test::ScoreViewsTest {
 protected:
  void SetUp() override {
    ScoreViewsTest::SetUp();
    layout = brelvin::LoadScoreSheetLayout(sheet_test::LayoutDir());
    map = &canvas->AddChild("Map");
    map->Rect().SetSizeDelta({1400, 700});
    map->Rect().SetLocalScale(0.6f);
  }
  brelvin::ScoreSheetLayout layout;
  engine::Object* map = nullptr;
};

TEST_F(ScoreSheetBuild, ThePlanStackWaitsAtTheMapsLeftEdgeAndOpensAcrossItByAPressOnACard) {
  auto& plans = *player->Plans;
  // Applied before the stack is built, so the third view can be checked against known values: 13
  // as its higher score and three estates, one child for each of 1, 4 and 5.
  plans.Cards[2]->Apply(brelvin::PlanCardValue(13, 7, {1, 4, 5}));
  auto& stack = brelvin::BuildPlanStack(*map, plans, layout);
  app->Frame();
  ASSERT_EQ(stack.PlanCardControllers.size(), plans.Cards.Count());
  const engine::Rect mapRect = map->Rect().WorldRect();
  for (auto& ref : stack.PlanCardControllers) {
    const engine::Rect card = ref.Get()->Rect().WorldRect();
    // The right edge of the card is what counts: with a map 840 wide, it must lie less than 84
    // from the map's left edge.
    EXPECT_LT(card.x + card.width, mapRect.x + mapRect.width * 0.1f) << "stacked small at the left edge";
  }
  auto* third = stack.PlanCardControllers[2].Get();
  EXPECT_EQ(third->MaxPoints->GetText(), "13");
  EXPECT_EQ(third->HousingEstates->ChildCount(), 3u);

  // The press goes through the object path, so it relies on the card view bearing the name of its
  // model's object. The advance that follows gives the opening movement time to end before
  // anything is measured.
  app->Click("Canvas/Map/" + layout.PlansObject + "/" + plans.Cards[0]->GetObject().Name());
  app->Advance(1);
  EXPECT_EQ(stack.ViewState, brelvin::PlansViewState::Opened);
  const float middle = mapRect.x + mapRect.width * 0.5f;
  const engine::Rect centre = stack.PlanCardControllers[1].Get()->Rect().WorldRect();
  EXPECT_NEAR(centre.x + centre.width * 0.5f, middle, 1) << "the second card in the middle of the map";
  // World rectangles include the map's scale, so a card at full size measures its layout width
  // times 0.6.
  EXPECT_NEAR(centre.width, layout.CardSize.x * 0.6f, 1) << "at full size";
}

// A park track as the screen lays it out: its slots centred on it, one step apart.
TEST_F(ScoreSheetBuild, TheParkTicksLandOnTheTracksSlotsAndTheValueFollows) {
  auto& street = Model<brelvin::LandscaperModel>("Parks/Parks 1");
  const float step = 34;
  const std::size_t n = street.Values().Count();
  engine::Object& track = map->AddChild("Parks 1");
  track.Rect().SetSizeDelta({step * static_cast<float>(n), 28});
  std::vector<engine::Object*> slots;
  for (std::size_t k = 0; k < n; ++k) {
    engine::Object& slot = track.AddChild("Park " + std::to_string(k + 1));
    // Centres the row on the track: with four slots the offsets are -51, -17, 17 and 51. The casts
    // come before the subtraction because unsigned arithmetic would wrap for the slots left of the
    // middle.
    slot.Rect().SetAnchoredPosition({(static_cast<float>(k) - (static_cast<float>(n) - 1) * 0.5f) * step, 0});
    slot.Rect().SetSizeDelta({28, 28});
    slots.push_back(&slot);
  }
  brelvin::AttachParkViews(track, street, step, layout);
  auto* view = track.GetComponent<brelvin::LandscaperController>();
  ASSERT_NE(view, nullptr);
  street.Add();
  street.Add();
  // Two parks are already added, so this marks a third, provisional one. That is why three ticks
  // are expected below and why the value includes a park not yet added to the model.
  view->SelectFirstUnchecked();
  app->Frame();
  const engine::Object& checks = *view->Checks.Get();
  ASSERT_EQ(checks.ChildCount(), 3u);
  for (std::size_t k = 0; k < 3; ++k) {
    const auto tick = checks.Child(k).Rect().WorldRect();
    const auto slot = slots[k]->Rect().WorldRect();
    // Centres are compared rather than corners, so a tick may differ in size from its 28 x 28 slot
    // and still pass.
    EXPECT_NEAR(tick.x + tick.width * 0.5f, slot.x + slot.width * 0.5f, 0.5) << "slot " << k;
    EXPECT_NEAR(tick.y + tick.height * 0.5f, slot.y + slot.height * 0.5f, 0.5) << "slot " << k;
  }
  EXPECT_EQ(track.Find("Value")->GetComponent<engine::Text>()->GetText(), "6")
      << "the provisional park counts";
}

TEST_F(ScoreSheetBuild, TheRealEstateBoardGetsItsBoxViewsAndASizeButtonAboveEachLadder) {
  engine::Object& board = map->AddChild("Real Estate Board");
  board.Rect().SetSizeDelta({360, 164});
  std::vector<brelvin::RealEstateTypeModel*> types =
      player->GetObject().GetComponentsInChildren<brelvin::RealEstateTypeModel>(true);
  ASSERT_EQ(types.size(), 6u);
  // One column per estate type and one box per check, rising from the bottom: type 0 starts at
  // (-150, -60), its second box is at -36, and type 5 stands at x = 150. Each box takes the name
  // of its model's object, by which it is looked up again later, and has its CheckImage child
  // before the views are attached.
  for (std::size_t t = 0; t < types.size(); ++t)
    for (std::size_t b = 0; b < types[t]->RealEstateChecks.Count(); ++b) {
      engine::Object& box = board.AddChild(types[t]->RealEstateChecks[b]->GetObject().Name());
      box.Rect().SetAnchoredPosition(
          {-150 + 60.0f * static_cast<float>(t), -60 + 24.0f * static_cast<float>(b)});
      box.Rect().SetSizeDelta({22, 22});
      box.AddChild("CheckImage").AddComponent<engine::Image>();
    }
  brelvin::AttachRealEstateViews(board, *player, Configuration(), layout);
  app->Frame();
  for (auto* type : types) {
    SCOPED_TRACE(type->Size);
    engine::Object* button = board.Find("EstateSize " + std::to_string(type->Size));
    ASSERT_NE(button, nullptr);
    // The last check is the top box of its column, since y grows with the index. The button must
    // stand higher than it, shifted sideways by exactly the layout's count offset.
    auto* last = board.Find(type->RealEstateChecks[type->RealEstateChecks.Count() - 1]->GetObject().Name());
    EXPECT_GT(button->Rect().AnchoredPosition().y, last->Rect().AnchoredPosition().y);
    EXPECT_EQ(button->Rect().AnchoredPosition().x, last->Rect().AnchoredPosition().x + layout.CountOffsetX);
    EXPECT_EQ(button->GetComponent<brelvin::RealEstateTypeContoller>()->CountText->GetText(), "0");
  }
  SelectMap(MapType::Zombie);
  int bullets = 0;
  for (auto* view : board.GetComponentsInChildren<brelvin::RealEstateCheckController>())
    bullets += view->BulletImage->Enabled() ? 1 : 0;
  EXPECT_EQ(bullets, 4) << "the four bullet boxes of the layout";
  auto& box = *types[2]->RealEstateChecks[0];
  // Only the model is changed here; the picture in the box of the same name must follow.
  box.Check();
  EXPECT_TRUE(
      board.Find(box.GetObject().Name())->Find("CheckImage")->GetComponent<engine::Image>()->Enabled());

  // A board without any of the expected boxes must be refused with a layout error instead of being
  // left partly linked.
  engine::Object& incomplete = map->AddChild("Incomplete");
  EXPECT_THROW(brelvin::AttachRealEstateViews(incomplete, *player, Configuration(), layout),
               brelvin::SheetLayoutError);
}

}  // namespace

namespace {

TEST_F(ScoreSheetBuild, EachVariantGroupSitsOnTheMapOfItsVariantOnlyWithAViewPerModel) {
  engine::Object& holder = brelvin::BuildVariantViews(*map, *player, Configuration(), layout);
  app->Frame();
  struct Group {
    const char* name;
    brelvin::MapType map;
    std::size_t views;
  };
  // Each row gives a child name under the holder, the one map that shows it, and the number of
  // views it must contain. Zombie and Halloween own two groups each.
  const std::vector<Group> groups = {
      {"Egg Bands", MapType::EasterEggHunt, 4},   {"Bunker Capacity", MapType::Doomsday, 1},
      {"Bullet Views", MapType::Zombie, 5},       {"Zombie Paths", MapType::Zombie, 2},
      {"Cream Cones", MapType::IceCreamTruck, 3}, {"Trick Bonuses", MapType::Halloween, 3},
      {"Treats Scores", MapType::Halloween, 3}};
  for (const Group& g : groups) {
    engine::Object* object = holder.Find(g.name);
    ASSERT_NE(object, nullptr) << g.name;
    EXPECT_EQ(object->ChildCount(), g.views) << g.name;
  }
  // Standard and Winter own no group, so every group must be hidden there. The groups are looked
  // up while hidden too, so the lookup has to find inactive children.
  for (MapType type : {MapType::Standard, MapType::EasterEggHunt, MapType::Doomsday, MapType::Zombie,
                       MapType::IceCreamTruck, MapType::Halloween, MapType::Winter}) {
    SCOPED_TRACE(static_cast<int>(type));
    SelectMap(type);
    for (const Group& g : groups) EXPECT_EQ(holder.Find(g.name)->ActiveSelf(), g.map == type) << g.name;
  }
  // The loop above ended on Winter, so the map is selected again before its views are read.
  SelectMap(MapType::Zombie);
  auto* first = holder.Find("Bullet Views/Bullet 0/Available")->GetComponent<engine::Image>();
  EXPECT_TRUE(first->Enabled()) << "the first bullet is laid out available";
  EXPECT_FALSE(holder.Find("Bullet Views/Bullet 1/Available")->GetComponent<engine::Image>()->Enabled());
  SelectMap(MapType::Halloween);
  EXPECT_EQ(holder.Find("Treats Scores/Treat 1/Value")->GetComponent<engine::Text>()->GetText(), "4");
}

}  // namespace

namespace {

// Houses in one container of the street's view, as the screen lays them out.
TEST_F(ScoreSheetBuild, TheTrucksOfAStreetDriveAlongItsHousesOnTheIceCreamMapOnly) {
  auto& street = *player->Locations->Rows[1];
  engine::Object& row = map->AddChild("Street 1");
  auto& rowView = row.AddComponent<brelvin::LocationRowController>();
  // The street is set before the trucks are attached, because the attaching call receives only the
  // row view and no street of its own.
  rowView.SetModel(&street);
  engine::Object& container = row.AddChild("Houses");
  for (std::size_t i = 0; i < street.Locations.Count(); ++i) {
    engine::Object& house = container.AddChild("House " + std::to_string(i));
    house.Rect().SetAnchoredPosition({-500 + 92.0f * static_cast<float>(i), 0});
    house.AddComponent<brelvin::LocationController>().SetModel(street.Locations[i]);
  }
  // The trucks wait at the two ends, x = -600 and x = 600, at height 60, outside the first house
  // at -500.
  auto [forward, reverse] = brelvin::AttachTruckViews(rowView, Configuration(), -600, 600, 60);
  ASSERT_NE(forward, nullptr);
  ASSERT_NE(reverse, nullptr);
  app->Frame();
  engine::Object* trucks = row.Find("Trucks");
  ASSERT_NE(trucks, nullptr);
  EXPECT_FALSE(trucks->ActiveSelf());
  SelectMap(MapType::IceCreamTruck);
  EXPECT_TRUE(trucks->ActiveSelf());
  app->Frame();
  // Position 4 means the house with index 4, at -500 + 92 * 4 = -132. The forward truck must have
  // arrived there after the advance, as the comparison is exact.
  street.Truck->SetTruckPosition(4);
  app->Advance(1);
  // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
  EXPECT_EQ(forward->Rect().AnchoredPosition(), (Vec2{-500 + 92.0f * 4, 60}));
  EXPECT_EQ(reverse->Rect().AnchoredPosition(), (Vec2{600, 60})) << "the other direction waits";
}

}  // namespace
