#include "core/models/IActivable.h"
#include "game/scoring/ActivateOnMapType.h"
#include "tests/game/views/ViewsFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using brelvin::MapType;

// Keeps the states it receives in order, so a test can ask for the latest without caring how many
// times it was told.
class Lamp : public engine::Component, public brelvin::IActivable {
 public:
  void SetIsActive(bool isActive) override { states.push_back(isActive); }
  std::vector<bool> states;
};

class MapSwitch : public views_test::ViewsTest {
 protected:
  // Counts the error lines that contain this message and ignores others. The count runs over the
  // whole log, so the tests compare growing totals: 1 after the first wiring, 2 after the second.
  int ErrorCount() {
    int n = 0;
    for (const auto& line : app.Log().Texts(engine::LogLevel::Error))
      n += line.find("The Activable must be of type IActivable") != std::string::npos;
    return n;
  }
};

TEST_F(MapSwitch, FollowsTheSelectedMap) {
  SelectMap(MapType::Standard);
  engine::Object& object = sheet->AddChild("Switch");
  auto& lamp = object.AddComponent<Lamp>();
  auto& target = object.AddComponent<brelvin::ActivateOnMapType>();
  target.Configuration = &Configuration();
  target.Type = MapType::Winter;
  target.Activable = &lamp;
  app.Frame();  // started: wired
  // Drops what the wiring itself may have reported, so that the states checked below come from the
  // change of map.
  lamp.states.clear();
  SelectMap(MapType::Winter);
  ASSERT_FALSE(lamp.states.empty());
  EXPECT_TRUE(lamp.states.back());
  SelectMap(MapType::Zombie);
  EXPECT_FALSE(lamp.states.back());
}

TEST_F(MapSwitch, ATargetThatIsNotActivableIsReportedOncePerWiringAndLeftAlone) {
  engine::Object& object = sheet->AddChild("Switch");
  // A plain component, which does not implement IActivable, so the check at wiring must reject it.
  auto& notActivable = object.AddComponent<engine::Component>();
  auto& target = object.AddComponent<brelvin::ActivateOnMapType>();
  target.Configuration = &Configuration();
  target.Activable = &notActivable;
  app.Frame();  // started
  EXPECT_EQ(ErrorCount(), 1);
  SelectMap(MapType::Winter);
  SelectMap(MapType::Standard);
  EXPECT_EQ(ErrorCount(), 1) << "a change of map is not a new wiring";
  target.Wire();
  EXPECT_EQ(ErrorCount(), 2);
}

}  // namespace
