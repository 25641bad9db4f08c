#pragma once

#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/PlayerSheetFactory.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/TruckModel.h"
#include "tests/support/PlayerSheet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

namespace sheet_test {

using testing_support::Layout;
using testing_support::LayoutDir;

// Advances the game clock of `scheduler` in frames of `step` seconds and runs what fell due.
inline void Advance(engine::async::Scheduler& scheduler, double seconds, double step = 0.01) {
  for (double t = 0; t < seconds - 1e-9; t += step) {
    scheduler.BeginFrame(static_cast<float>(step));
    scheduler.RunContinuations();
  }
}

// Records every name a model raises.
struct Names {
  std::vector<std::string> items;
  engine::rx::Subscription sub;
  explicit Names(const brelvin::IModel& model)
      : sub(model.PropertyObservable().Subscribe([this](const std::string& n) { items.push_back(n); })) {}
  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& i : items) n += i == name;
    return n;
  }
  void Clear() { items.clear(); }
};

// A whole player sheet of models, built from the app's layout data, in a scene (and clock) of each test's
// own.
class SheetTest : public ::testing::Test, public testing_support::PlayerSheet {
 protected:
  void SetUp() override {
    root = &BuildSheet(scene, "Root");
    Settle();
  }

  // Advances the scene's game clock (see sheet_test::Advance).
  void Advance(double seconds, double step = 0.01) const {
    sheet_test::Advance(scene.Context().Scheduler(), seconds, step);
  }
  // Lets the streets' throttled passes that the build or a test armed run out.
  void Settle() const { Advance(1.0, 0.05); }

  brelvin::LocationsModel& Locations() const { return *player->Locations; }
  brelvin::FenceModel& Fence(int row, int index) const { return *House(row, index).Fence(); }
  brelvin::HousingEstatePartModel& Part(int row, int index) const {
    return *House(row, index).HousingEstatePart();
  }
  // Writes numbers into a street from its left end; -1 leaves a house empty.
  void Write(int row, std::initializer_list<int> numbers) const {
    int i = 0;
    for (int n : numbers) House(row, i++).SetStreetNumber(n);
  }

  engine::Scene scene;
  engine::Object* root = nullptr;
};

}  // namespace sheet_test
