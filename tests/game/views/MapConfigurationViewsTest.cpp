/*
 * Checks how the parts of the sheet that depend on the map respond to the shared game
 * configuration. The first test binds a selector list and follows its size, position and highlight
 * through timed animations. The second builds several views by hand, binds them to the same
 * configuration and selects one map after another, comparing backgrounds, score boards, house
 * marks, zombies and park positions with the selected map. The views are wired only with what they
 * need, and a frame is run after binding so that they are started before the map changes.
 */
#include "core/animation/Vector2PropertyAnimator.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/sheet/BoardsConfigurationController.h"
#include "game/sheet/ExtensionSelectorController.h"
#include "game/sheet/LandscaperConfigurationController.h"
#include "game/sheet/LocationConfigurationController.h"
#include "game/sheet/MapController.h"
#include "game/sheet/ToggleMapConfigurationController.h"
#include "game/sheet/ZombieConfigurationController.h"
#include "tests/game/views/ViewsFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

using brelvin::MapType;
using views_test::ViewsTest;

class MapConfigurationViewsTest : public ViewsTest {
 protected:
  // The new object hangs under the sheet, which owns it; callers hold only a reference.
  engine::Object& Child(const char* name) { return sheet->AddChild(name); }
};

// Follows one list through opening, a valid selection and one past its end. Each animation takes
// 0.2 seconds and time moves on by 0.5, so the values are read after the movement has ended.
TEST_F(MapConfigurationViewsTest, TheMapListOpensToItsMapsHeightAndItsHighlightFollowsTheSelection) {
  engine::Object& panel = Child("Maps");
  engine::Object& highlight = panel.AddChild("Highlight");
  auto& glide = highlight.AddComponent<brelvin::Vector2PropertyAnimator>();
  glide.SetTargetProperty("RectTransform", "AnchoredPosition");
  glide.SetDurationInSeconds(0.2f);
  auto& list = panel.AddComponent<brelvin::ExtensionSelectorController>();
  list.SelectionBackgroundAnimator = &glide;
  auto& size = panel.AddComponent<brelvin::Vector2PropertyAnimator>();
  size.SetTargetProperty("RectTransform", "SizeDelta");
  size.SetDurationInSeconds(0.2f);
  auto& position = panel.AddComponent<brelvin::Vector2PropertyAnimator>();
  position.SetTargetProperty("RectTransform", "AnchoredPosition");
  position.SetDurationInSeconds(0.2f);
  list.SizeAnimator = &size;
  list.PositionAnimator = &position;
  // Starts away from the origin on purpose: opening must bring the panel to 0, 0, which would
  // prove nothing if it already stood there.
  panel.Rect().SetAnchoredPosition({30, 40});
  int changed = 0;
  list.ExtensionChanged.Add([&] { ++changed; });
  list.SetModel(&Configuration());
  app.Frame();

  // Four maps of 52: 170 by 4 x 52 + 90.
  auto& maps = Configuration().MapConfigurations;
  // A copy, not a reference, because the next line shortens the configuration's own list. It is
  // put back at the end of the test.
  const auto all = maps;
  maps.resize(4);
  list.Open();
  app.Advance(0.5);
  EXPECT_EQ(panel.Rect().SizeDelta(), (engine::Vec2{170, 298}));
  EXPECT_EQ(panel.Rect().AnchoredPosition(), (engine::Vec2{0, 0}));

  list.Select(2);
  app.Advance(0.5);
  EXPECT_EQ(Configuration().SelectedIndex(), 2);
  EXPECT_EQ(changed, 1);
  EXPECT_NEAR(highlight.Rect().AnchoredPosition().y, -104, 0.01);
  // A line the list does not have selects nothing, and still tells.
  list.Select(7);
  app.Advance(0.5);
  EXPECT_EQ(Configuration().SelectedIndex(), 2);
  EXPECT_EQ(changed, 2);
  // Gives the configuration its full list back, so nothing that still uses it after this test body
  // finds only four maps.
  maps = all;
}

// Binds six views to one configuration and then walks through the maps. For the garlands, house
// marks and zombies the expectation is written out here; for the boards, background and park
// position it is read from the selected map itself, so changed map data needs no change in those
// checks.
TEST_F(MapConfigurationViewsTest, EachSwitchFollowsTheSelectedMap) {
  engine::Object& map = Child("Map");
  auto& background = map.AddChild("Background").AddComponent<engine::Image>();
  auto& mapView = map.AddComponent<brelvin::MapController>();
  mapView.Background = &background;

  engine::Object& boards = Child("Boards");
  engine::Object& eggs = boards.AddChild("Eggs");
  engine::Object& bunkers = boards.AddChild("Bunkers");
  engine::Object& garlands = boards.AddChild("Garlands");
  auto& boardsView = boards.AddComponent<brelvin::BoardsConfigurationController>();
  boardsView.EggScore = &eggs;
  boardsView.DoomsdayScore = &bunkers;
  auto& winterOnly = boards.AddComponent<brelvin::ToggleMapConfigurationController>();
  winterOnly.MapType = MapType::Winter;
  // The object is held in a list, so one such component can switch several objects for its map
  // type.
  winterOnly.Objects.emplace_back(&garlands);

  engine::Object& house = Child("House");
  auto& marks = house.AddComponent<brelvin::LocationConfigurationController>();
  const char* names[] = {"BunkerCapacity", "Barricade", "IceCreams", "Garland",
                         "TricksOrTreats", "Infested",  "Eggs"};
  // Maps each mark's name to its object, so the loop below can check every mark by name, including
  // those that must be off on the current map.
  std::map<std::string, engine::Object*> mark;
  for (const char* n : names) mark[n] = &house.AddChild(n);
  marks.BunkerCapacity = mark["BunkerCapacity"];
  marks.Barricade = mark["Barricade"];
  marks.IceCreams = mark["IceCreams"];
  marks.Garland = mark["Garland"];
  marks.TricksOrTreats = mark["TricksOrTreats"];
  marks.Infested = mark["Infested"];
  marks.Eggs = mark["Eggs"];

  engine::Object& zombies = Child("Zombies");
  auto& zombieView = zombies.AddComponent<brelvin::ZombieConfigurationController>();
  engine::Object& left = zombies.AddChild("Left");
  engine::Object& moveRight = zombies.AddChild("MoveRight");
  zombieView.LeftZombies = &left;
  zombieView.MoveRightZombies = &moveRight;

  engine::Object& parks = Child("Parks 1");
  auto& parksView = parks.AddComponent<brelvin::LandscaperConfigurationController>();
  parksView.Position = &parks.Rect();
  // Picks the entry of the map's LandscaperPositions that the view applies to its own rectangle;
  // the loop compares with entry 1 for the same reason.
  parksView.Index = 1;

  // The views have different types but share this base, so one loop can bind them. The list type
  // is spelled out because pointers to different classes would not deduce to a common one.
  for (auto* view : std::initializer_list<brelvin::ModelControllerBase<brelvin::GameConfigurationModel>*>{
           &mapView, &boardsView, &winterOnly, &marks, &zombieView, &parksView})
    view->SetModel(&Configuration());
  app.Frame();

  // Lists the house marks that must be on for each map; a mark not named must be off. Standard
  // names none, so all seven are expected to be hidden there.
  const struct {
    MapType type;
    std::vector<const char*> marks;
  } cases[] = {
      {MapType::Standard, {}},
      {MapType::EasterEggHunt, {"Eggs"}},
      {MapType::Doomsday, {"BunkerCapacity"}},
      {MapType::Zombie, {"Barricade", "Infested"}},
      {MapType::IceCreamTruck, {"IceCreams"}},
      {MapType::Halloween, {"TricksOrTreats"}},
      {MapType::Winter, {"Garland"}},
  };
  for (const auto& c : cases) {
    SelectMap(c.type);
    app.Frame();
    // Read again in each round, since the selected map is a different one after every SelectMap.
    const auto& selected = *Configuration().SelectedMap();
    EXPECT_EQ(background.GetSprite().Path(), "Sprites/" + selected.MapPath);
    EXPECT_EQ(eggs.ActiveSelf(), selected.HasEggScore());
    EXPECT_EQ(bunkers.ActiveSelf(), selected.HasDoomsdayScore());
    EXPECT_EQ(garlands.ActiveSelf(), c.type == MapType::Winter) << selected.Name;
    for (const char* n : names) {
      // Compares as strings because the names are char pointers, and comparing those directly
      // would compare addresses instead of text.
      const bool expected = std::find_if(c.marks.begin(), c.marks.end(),
                                         [&](const char* m) { return std::string(m) == n; }) != c.marks.end();
      EXPECT_EQ(mark[n]->ActiveSelf(), expected) << n << " on " << selected.Name;
    }
    EXPECT_EQ(left.ActiveSelf(), c.type == MapType::Zombie);
    EXPECT_EQ(moveRight.ActiveSelf(), c.type == MapType::Zombie);
    EXPECT_EQ(parks.Rect().AnchoredPosition(), selected.LandscaperPositions[1]) << selected.Name;
  }

  // A house laid out without its bunker mark has no marks to switch: nothing changes.
  marks.BunkerCapacity = nullptr;
  // The last map in the loop was Winter, which left Barricade off. Zombie would normally switch it
  // on, so its staying off shows that the view stopped at the missing mark.
  SelectMap(MapType::Zombie);
  app.Frame();
  EXPECT_FALSE(mark["Barricade"]->ActiveSelf());
}

}  // namespace
