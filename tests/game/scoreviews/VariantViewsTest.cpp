/*
 * Checks the views that belong to the map variants: eggs, bunkers, bullets, zombies, trucks,
 * cones, tricks and treats, along with the switch that shows a group on its map and the plain
 * score text. Each test builds a small view on the canvas, binds it to a model of the player's
 * sheet, changes the model and reads back the images, texts or positions. Animated views need the
 * clock advanced past their 0.2 seconds before they are measured. Map-dependent views are run
 * through the shared list of maps, so that hiding is tested as well as showing.
 */
#include "game/scoring/BulletController.h"
#include "game/scoring/BulletModel.h"
#include "game/scoring/CreamConeBonusCheckController.h"
#include "game/scoring/CreamConeBonusModel.h"
#include "game/scoring/EasterEggHuntScoreModel.h"
#include "game/scoring/EggCheckController.h"
#include "game/scoring/RowBunkerCapacityCountController.h"
#include "game/scoring/ScoreController.h"
#include "game/scoring/ShowOnMapType.h"
#include "game/scoring/SingleScoreModel.h"
#include "game/scoring/TotalBunkerCapacityCountController.h"
#include "game/scoring/TreatsBonusCheckController.h"
#include "game/scoring/TreatsBonusesModel.h"
#include "game/scoring/TricksBonusController.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/scoring/TruckController.h"
#include "game/scoring/ZombieProgressController.h"
#include "game/scoring/ZombieProgressModel.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowController.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/TruckModel.h"
#include "tests/game/scoreviews/ScoreViewsFixture.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

namespace {

using brelvin::MapType;
using engine::Vec2;

// The loops below visit just the maps listed here, so a new map type has to be added by hand to be
// covered.
const std::vector<MapType> kMaps = {MapType::Standard, MapType::EasterEggHunt, MapType::Doomsday,
                                    MapType::Zombie,   MapType::IceCreamTruck, MapType::Halloween,
                                    MapType::Winter};

class VariantViews : public scoreviews_test::ScoreViewsTest {
 protected:
  // The new object and its image belong to the parent; tests keep only the image's address for the
  // view's fields.
  engine::Image& Image(engine::Object& parent, const char* name) {
    return parent.AddChild(name).AddComponent<engine::Image>();
  }
  brelvin::LocationRowModel& Street(int row) const {
    return *player->Locations->Rows[static_cast<std::size_t>(row)];
  }
};

TEST_F(VariantViews, AnEggCircleMarksItsBandOfCollectedEggs) {
  auto& eggs = Model<brelvin::EasterEggHuntScoreModel>("EggHunt");
  engine::Object& o = canvas->AddChild("Eggs 10-14");
  auto& view = o.AddComponent<brelvin::EggCheckController>();
  view.Circle = &Image(o, "Circle");
  view.Min = 10;
  // The upper bound is exclusive: the circle shows for 10 to 13 eggs and is gone at 14.
  view.Max = 14;
  view.SetModel(&eggs);
  SelectMap(MapType::EasterEggHunt);
  // Eggs come with the numbers written on egg houses; fill streets until each count is passed.
  struct Case {
    int eggs;
    bool shown;
  };
  // Collects the houses that carry eggs, so that each step below can add to the count.
  std::vector<brelvin::LocationModel*> eggHouses;
  for (auto* row : player->Locations->Rows)
    for (auto* house : row->Locations)
      if (house->TotalEggCount() > 0) eggHouses.push_back(house);
  int shownCount = 0;
  int hiddenCount = 0;
  for (std::size_t i = 0; i < eggHouses.size(); ++i) {
    // The remainder keeps the street numbers between 0 and 16: house 16 gets 16, house 17 starts
    // again at 0.
    eggHouses[i]->SetStreetNumber(static_cast<int>(i % 17));
    // The collected count is worked out during scoring, so it is refreshed after each house before
    // the circle is read.
    eggs.ComputeScore();
    const int n = eggs.CollectedEggCount();
    // The expectation follows the model's own count, so the test does not depend on how many eggs
    // a house adds.
    EXPECT_EQ(view.Circle->Enabled(), n >= 10 && n < 14) << n << " eggs";
    (n >= 10 && n < 14 ? shownCount : hiddenCount)++;
  }
  EXPECT_GT(hiddenCount, 0);
  (void)shownCount;
}

TEST_F(VariantViews, BunkerCapacitiesShowOnlyOnAMapThatScoresBunkers) {
  engine::Object& o = canvas->AddChild("Bunkers");
  auto& row = o.AddComponent<brelvin::RowBunkerCapacityCountController>();
  row.Configuration = &Configuration();
  row.BunkerCapacityText = &o.AddChild("Row").AddComponent<engine::Text>();
  row.SetModel(&Street(1));
  auto& total = o.AddComponent<brelvin::TotalBunkerCapacityCountController>();
  total.Configuration = &Configuration();
  total.BunkerCapacityText = &o.AddChild("Total").AddComponent<engine::Text>();
  total.SetModel(player->Locations);
  app->Frame();
  // The counts are set directly, and to different values, so a view reading the wrong one would
  // show up.
  Street(1).SetBunkerCapacityCount(4);
  player->Locations->SetTotalBunkerCapacityCount(9);
  for (MapType map : kMaps) {
    SCOPED_TRACE(static_cast<int>(map));
    SelectMap(map);
    // Asks the map itself whether it scores bunkers, so the expected text follows the
    // configuration and not a fixed map name.
    const bool shown = Configuration().SelectedMap()->HasDoomsdayScore();
    EXPECT_EQ(row.BunkerCapacityText->GetText(), shown ? "4" : "");
    EXPECT_EQ(total.BunkerCapacityText->GetText(), shown ? "9" : "");
  }
  // The loop ends on Winter. Coming back to Doomsday has to show the 4 again although the count
  // was not set a second time.
  SelectMap(MapType::Doomsday);
  EXPECT_EQ(row.BunkerCapacityText->GetText(), "4");
}

TEST_F(VariantViews, ABulletShowsWhetherItIsEarnedAndWhetherItIsUsed) {
  auto& bullet = Model<brelvin::BulletModel>("Bullets/Bullet 1");
  engine::Object& o = canvas->AddChild("Bullet");
  auto& view = o.AddComponent<brelvin::BulletController>();
  view.AvailableImage = &Image(o, "Available");
  view.UsedImage = &Image(o, "Used");
  view.SetModel(&bullet);
  // The four combinations show that the two images are independent: a bullet marked used but not
  // available still shows its used image.
  for (bool available : {false, true})
    for (bool used : {false, true}) {
      bullet.SetIsAvailable(available);
      bullet.SetIsUsed(used);
      EXPECT_EQ(view.AvailableImage->Enabled(), available);
      EXPECT_EQ(view.UsedImage->Enabled(), used);
    }
}

TEST_F(VariantViews, AZombiePathGrowsWithItsProgressAndMarksTheHousesItHolds) {
  auto& path = *player->GetObject().Find("Zombies")->GetComponentInChildren<brelvin::ZombieProgressModel>();
  // The test puts a barricade on the second house, so the path needs at least two.
  ASSERT_GE(path.Locations.Count(), 2u);
  engine::Object& o = canvas->AddChild("ZombiePath");
  auto& view = o.AddComponent<brelvin::ZombieProgressController>();
  // The width is picked by progress: none gives 0, one step 60, two steps 120. A third step starts
  // again at 0.
  view.TargetWidths = {0, 60, 120};
  view.ZombiePathWidthAnimator = &AddAnimator<brelvin::Vector2PropertyAnimator, Vec2>(o, "SizeDelta", 0.2f);
  view.FirstEntryPath = &o.AddChild("First");
  view.SecondEntryPath = &o.AddChild("Second");
  view.SetModel(&path);
  app->Frame();
  // Placed before any progress, so the second step reaches a house that the zombies cannot hold.
  path.Locations[1]->SetHasBarricade(true);
  struct Step {
    float width;
    bool first;
    bool second;
  };
  for (const Step& step : {Step{60, true, false}, Step{120, true, false}, Step{0, false, false}}) {
    path.MakeProgress();
    // Longer than the animator's 0.2 seconds, so the width has arrived and can be compared
    // exactly.
    app->Advance(0.3);
    EXPECT_EQ(o.Rect().SizeDelta(), (Vec2{step.width, 127}));
    EXPECT_EQ(view.FirstEntryPath->ActiveSelf(), step.first);
    EXPECT_EQ(view.SecondEntryPath->ActiveSelf(), step.second) << "a barricaded house stays free";
  }
  // The path is back at the start, so two steps reach the second house again, now without its
  // barricade. The entry is switched on at once; no time has to pass for it.
  path.Locations[1]->SetHasBarricade(false);
  path.MakeProgress();
  path.MakeProgress();
  EXPECT_TRUE(view.SecondEntryPath->ActiveSelf());
}

// One truck view per direction: only the view of the truck's direction leaves its waiting place.
TEST_F(VariantViews, TheTruckDrivesToTheHouseItReachedAndTheOtherDirectionWaits) {
  auto& street = Street(0);
  engine::Object& rowObject = canvas->AddChild("Street");
  rowObject.AddComponent<brelvin::LocationRowController>().SetModel(&street);
  // The slots stand 40 units apart and each house hangs under its slot, so a house's place along
  // the street comes from the slot: house 3 is at x = 120.
  for (std::size_t i = 0; i < street.Locations.Count(); ++i) {
    engine::Object& slot = rowObject.AddChild("Slot " + std::to_string(i));
    slot.Rect().SetAnchoredPosition({40.0f * static_cast<float>(i), 0});
    slot.AddChild("House").AddComponent<brelvin::LocationController>().SetModel(street.Locations[i]);
  }
  // The waiting place is given twice, as the object's position and as InitialPosition, because the
  // view has to know where to return after a drive. The height of 50 is not part of the drive and
  // must stay the same throughout.
  auto truckView = [&](const char* name, bool reverse, float waiting) -> brelvin::TruckController& {
    engine::Object& o = rowObject.AddChild(name);
    o.Rect().SetAnchoredPosition({waiting, 50});
    auto& view = o.AddComponent<brelvin::TruckController>();
    view.RowController = rowObject.GetComponent<brelvin::LocationRowController>();
    view.PositionAnimator = &AddAnimator<brelvin::Vector2PropertyAnimator, Vec2>(o, "AnchoredPosition", 0.2f);
    view.InitialPosition = waiting;
    view.IsReverse = reverse;
    view.SetModel(street.Truck);
    return view;
  };
  auto& forward = truckView("Forward", false, -60);
  auto& backward = truckView("Backward", true, 460);
  app->Frame();
  // The positions are optional and are read only after a frame has run; there has to be one for
  // each house in the street.
  ASSERT_TRUE(forward.LocationPositions().has_value());
  EXPECT_EQ(forward.LocationPositions()->size(), street.Locations.Count());

  auto& truck = *street.Truck;
  // House 3 stands at 3 * 40 = 120. The truck runs forward in this street, so the backward view
  // stays at 460.
  truck.SetTruckPosition(3);
  app->Advance(0.3);
  EXPECT_EQ(forward.Rect().AnchoredPosition(), (Vec2{120, 50}));
  EXPECT_EQ(backward.Rect().AnchoredPosition(), (Vec2{460, 50}));
  truck.SetTruckPosition(99);
  app->Advance(0.3);
  EXPECT_EQ(forward.Rect().AnchoredPosition(), (Vec2{-60, 50})) << "past the street: back to waiting";
  // A position before the first house is treated like one past the last: the view stays at its
  // waiting place.
  truck.SetTruckPosition(-1);
  app->Advance(0.3);
  EXPECT_EQ(forward.Rect().AnchoredPosition(), (Vec2{-60, 50}));
}

TEST_F(VariantViews, TheCreamConeIsCircledWhenWonStruckWhenLostAndBlankUndecided) {
  auto& bonus = Model<brelvin::CreamConeBonusModel>("IceCream/IceCream 0/CreamCone 0");
  engine::Object& o = canvas->AddChild("Cone");
  auto& view = o.AddComponent<brelvin::CreamConeBonusCheckController>();
  view.SelectionImage = &Image(o, "Selection");
  view.StrokeImage = &Image(o, "Stroke");
  view.SetModel(&bonus);
  struct Case {
    // Three states: true is won, false is lost and no value means not decided yet.
    std::optional<bool> checked;
    bool selection;
    bool stroke;
  };
  // The undecided case comes last, so the stroke drawn for the lost one has to be cleared again.
  for (const Case& c :
       {Case{true, true, false}, Case{false, false, true}, Case{std::nullopt, false, false}}) {
    bonus.SetIsChecked(c.checked);
    EXPECT_EQ(view.SelectionImage->Enabled(), c.selection);
    EXPECT_EQ(view.StrokeImage->Enabled(), c.stroke);
  }
}

TEST_F(VariantViews, ATrickBonusTicksTheChosenOptionCrossesTheOtherOrIsStruck) {
  auto& bonus = Model<brelvin::TricksBonusModel>("TricksBonuses/Trick 0");
  engine::Object& o = canvas->AddChild("Trick");
  auto& view = o.AddComponent<brelvin::TricksBonusController>();
  view.FirstBonusOK = &Image(o, "FirstOK");
  view.FirstBonusKO = &Image(o, "FirstKO");
  view.SecondBonusOK = &Image(o, "SecondOK");
  view.SecondBonusKO = &Image(o, "SecondKO");
  view.Stroke = &Image(o, "Stroke");
  view.SetModel(&bonus);
  struct Case {
    int selected;
    std::vector<bool> shown;  // first OK, first KO, second OK, second KO, stroke
  };
  // Index 0 is undecided and 1 strikes the whole bonus. Index 2 ticks the first option and crosses
  // the second, and index 3 does the reverse.
  for (const Case& c :
       {Case{0, {false, false, false, false, false}}, Case{1, {false, false, false, false, true}},
        Case{2, {true, false, false, true, false}}, Case{3, {false, true, true, false, false}}}) {
    SCOPED_TRACE(c.selected);
    bonus.SetSelectedIndex(c.selected);
    // The five states are compared together, so a failure shows the whole picture and not just one
    // image.
    EXPECT_EQ((std::vector<bool>{view.FirstBonusOK->Enabled(), view.FirstBonusKO->Enabled(),
                                 view.SecondBonusOK->Enabled(), view.SecondBonusKO->Enabled(),
                                 view.Stroke->Enabled()}),
              c.shown);
  }
}

TEST_F(VariantViews, EachTreatsScoreIsCircledWhenKeptAndStruckWhenStruck) {
  auto& treats = Model<brelvin::TreatsBonusesModel>("Treats");
  std::vector<brelvin::TreatsBonusCheckController*> views;
  for (int i = 0; i < 3; ++i) {
    engine::Object& o = canvas->AddChild("Treat " + std::to_string(i));
    auto& view = o.AddComponent<brelvin::TreatsBonusCheckController>();
    // The three views share one model; this index decides which of its scores a view follows.
    view.TargetIndex = i;
    view.SelectionImage = &Image(o, "Selection");
    if (i != 2) view.StrokeImage = &Image(o, "Stroke");  // the last one is laid out without a stroke
    view.SetModel(&treats);
    views.push_back(&view);
  }
  // Striking one score and choosing another are separate changes, and each must touch only the
  // view with that index.
  treats.SetStroke(0, true);
  treats.SetSelectedIndex(1);
  EXPECT_EQ((std::vector<bool>{views[0]->SelectionImage->Enabled(), views[1]->SelectionImage->Enabled(),
                               views[2]->SelectionImage->Enabled()}),
            (std::vector<bool>{false, true, false}));
  EXPECT_TRUE(views[0]->StrokeImage->Enabled());
  EXPECT_FALSE(views[1]->StrokeImage->Enabled());
  treats.SetStroke(2, true);  // drawn nowhere, and nothing breaks
  // Minus one means that no score is chosen, so the circle on the second view has to go.
  treats.SetSelectedIndex(-1);
  EXPECT_FALSE(views[1]->SelectionImage->Enabled());
}

// The map switch of the variant views: each group shows on its map and is hidden on the others.
TEST_F(VariantViews, EachVariantGroupShowsOnItsMapOnly) {
  // Standard and Winter have no group of their own, so on those two maps the five targets must be
  // hidden together.
  const std::vector<std::pair<const char*, MapType>> groups = {{"Eggs", MapType::EasterEggHunt},
                                                               {"Bunkers", MapType::Doomsday},
                                                               {"Zombies", MapType::Zombie},
                                                               {"IceCream", MapType::IceCreamTruck},
                                                               {"Halloween", MapType::Halloween}};
  engine::Object& holder = canvas->AddChild("Variants");
  std::vector<engine::Object*> targets;
  for (const auto& [name, map] : groups) {
    engine::Object& target = holder.AddChild(name);
    // The switch sits on the holder and not on the object it hides, so it stays active and can
    // show its target again when the map changes.
    auto& show = holder.AddComponent<brelvin::ShowOnMapType>();
    show.Configuration = &Configuration();
    show.Types = {map};
    show.Target = &target;
    targets.push_back(&target);
  }
  app->Frame();
  for (MapType map : kMaps) {
    SCOPED_TRACE(static_cast<int>(map));
    SelectMap(map);
    for (std::size_t i = 0; i < groups.size(); ++i)
      EXPECT_EQ(targets[i]->ActiveSelf(), groups[i].second == map);
  }
}

// A saved score that wrapped round shows the value the model gives, sign and all.
TEST_F(VariantViews, AScoreViewPrintsEvenTheExtremeValues) {
  engine::Object& o = canvas->AddChild("Score");
  auto& view = o.AddComponent<brelvin::ScoreController>();
  view.ScoreText = &o.AddComponent<engine::Text>();
  auto& score = Model<brelvin::SingleScoreModel>("Bis");
  view.SetModel(&score);
  struct Case {
    int score;
    bool absolute;
    const char* text;
  };
  // The absolute value of INT_MIN is 2147483648, one more than an int can hold, so the view has to
  // work it out in a wider type or the sign would survive.
  for (const Case& c : {Case{-5, true, "5"}, Case{-5, false, "-5"}, Case{INT_MIN, true, "2147483648"},
                        Case{INT_MIN, false, "-2147483648"}, Case{INT_MAX, false, "2147483647"}}) {
    view.ShowAbsoluteValue = c.absolute;
    score.SetScore(c.score);
    // Passes through a different value, so the last SetScore is a real change and the text is
    // written with the new ShowAbsoluteValue. Setting an unchanged score could leave the old text
    // standing, as in the second -5 case.
    score.SetScore(c.score == 0 ? 1 : 0);
    score.SetScore(c.score);
    EXPECT_EQ(view.ScoreText->GetText(), c.text);
  }
  engine::Object& unbound = canvas->AddChild("Unbound");
  auto& empty = unbound.AddComponent<brelvin::ScoreController>();
  empty.ScoreText = &unbound.AddComponent<engine::Text>();
  // Starts from a text the view would not write itself, so the "0" below must come from the view.
  empty.ScoreText->SetText("x");
  app->Frame();
  EXPECT_EQ(empty.ScoreText->GetText(), "0") << "no score bound";
}

}  // namespace
