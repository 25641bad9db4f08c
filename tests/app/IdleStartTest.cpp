#include "app/GameScene.h"
#include "app/SheetSaver.h"
#include "core/models/ModelBase.h"
#include "engine/scene/Object.h"
#include "game/sheet/PlayerModel.h"
#include "tests/support/HeadlessApp.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

using testing_support::HeadlessApp;

// Every name any model of the sheet raises from now on, counted by name.
class ChangeCounter {
 public:
  explicit ChangeCounter(brelvin::PlayerModel& player) {
    for (brelvin::ModelBase* model : player.GetObject().GetComponentsInChildren<brelvin::ModelBase>(true))
      _subs.push_back(
          model->PropertyObservable().Subscribe([this](const std::string& name) { ++_counts[name]; }));
  }
  ~ChangeCounter() {
    for (auto& sub : _subs) sub.Dispose();
  }
  const std::map<std::string, int>& Counts() const { return _counts; }
  int Total() const {
    int total = 0;
    for (const auto& [name, count] : _counts) total += count;
    return total;
  }

 private:
  std::vector<engine::rx::Subscription> _subs;
  std::map<std::string, int> _counts;
};

std::string Describe(const std::map<std::string, int>& counts) {
  std::string out;
  for (const auto& [name, count] : counts) out += name + " x" + std::to_string(count) + "; ";
  return out;
}

// The sheet is wired once, when it is built: its first frame must not wire it again, or every model would
// announce a change nobody made and the quiet-period save would write a file 2 s after an idle start.
TEST(IdleStart, AStartWithNoInputRaisesNoChangeAndWritesNothing) {
  HeadlessApp app;
  auto game = brelvin::BuildGameModels(app.Scene(), app.Platform(), brelvin::DefaultLayoutDir());
  ChangeCounter changes(*game.player);

  app.Frame();
  EXPECT_EQ(changes.Total(), 0) << "the first frame raised: " << Describe(changes.Counts());
  app.Advance(10.0);

  EXPECT_EQ(changes.Total(), 0) << "an idle sheet raised: " << Describe(changes.Counts());
  EXPECT_EQ(game.saver->SaveCount(), 0);
  EXPECT_FALSE(std::filesystem::exists(app.DataPath() / "save.json"));
}

}  // namespace
