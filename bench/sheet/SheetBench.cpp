// The sheet's hot paths: where a number may go, a house change through its street's throttled pass, and a
// whole sheet saved and loaded back.
#include "core/persistence/RecordRegistry.h"
#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/GameRecords.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/HousingEstatePartModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "game/PlayerSheetFactory.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

const brelvin::SheetLayout& Layout() {
  static const brelvin::SheetLayout layout =
      brelvin::LoadSheetLayout(fs::path(engine::Resources::DefaultAssetsRoot()) / "layout");
  return layout;
}

void RunClock(engine::Scene& scene, double seconds) {
  auto& scheduler = scene.Context().Scheduler();
  const int frames = static_cast<int>(seconds / 0.02) + 1;
  for (int i = 0; i < frames; ++i) {
    scheduler.BeginFrame(0.02f);
    scheduler.RunContinuations();
  }
}

// A sheet in the middle of a game: two thirds of the houses numbered in ascending order, some fences and a
// claimed estate, so every pass has work to do.
struct PlayedSheet {
  engine::Scene scene;
  brelvin::PlayerModel* player = nullptr;
  fs::path folder;

  PlayedSheet() {
    engine::Log::SetConsoleEnabled(false);
    brelvin::RegisterGameRecords(brelvin::RecordRegistry::Instance());
    player = &brelvin::BuildPlayerSheet(scene.CreateObject("Root"), Layout());
    player->ResetAllData();
    for (brelvin::LocationRowModel* street : player->Locations->Rows) {
      int number = 1;
      for (brelvin::LocationModel* house : street->Locations) {
        if (house->Index() % 3 != 2) house->SetStreetNumber(number);
        number += 1 + house->Index() % 2;
      }
      street->GetFence(3)->SetIsSet(true);
      street->GetLocation(0)->HousingEstatePart()->SetIsSet(true);
    }
    RunClock(scene, 1.0);
    std::string pattern = (fs::temp_directory_path() / "brelvin-sheet-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    folder = pattern;
    player->SetDataFolder(folder);
  }
  ~PlayedSheet() {
    std::error_code ec;
    fs::remove_all(folder, ec);
  }
};

void BM_GetAllowedLocations(benchmark::State& state) {
  PlayedSheet sheet;
  const float lower = static_cast<float>(state.range(0));
  const float bigger = static_cast<float>(state.range(1));
  for (auto _ : state) {
    auto allowed = sheet.player->Locations->GetAllowedLocations(lower, bigger);
    benchmark::DoNotOptimize(allowed.data());
  }
}
// A card's number; a temp-agency card's range; the free score sheet.
BENCHMARK(BM_GetAllowedLocations)->Args({6, 6})->Args({4, 8})->Args({0, 16});

// Late in a game: every house of the three streets numbered but the one in the middle of each street.
void BM_GetAllowedLocationsLateGame(benchmark::State& state) {
  PlayedSheet sheet;
  for (brelvin::LocationRowModel* street : sheet.player->Locations->Rows) {
    const int middle = static_cast<int>(street->Locations.Count()) / 2;
    for (brelvin::LocationModel* house : street->Locations)
      house->SetStreetNumber(house->Index() == middle ? -1 : house->Index() + (house->Index() > middle ? 2 : 0));
  }
  RunClock(sheet.scene, 1.0);
  for (auto _ : state) {
    auto allowed = sheet.player->Locations->GetAllowedLocations(6, 6);
    benchmark::DoNotOptimize(allowed.data());
  }
}
BENCHMARK(BM_GetAllowedLocationsLateGame);

void BM_HouseChangeThroughTheStreetPass(benchmark::State& state) {
  PlayedSheet sheet;
  brelvin::LocationModel& house = *sheet.player->Locations->Rows[1]->GetLocation(5);
  int number = 9;
  for (auto _ : state) {
    number = number == 9 ? -1 : 9;
    house.SetStreetNumber(number);
    RunClock(sheet.scene, 0.25);  // the pass runs 0.2 s after the change
  }
}
BENCHMARK(BM_HouseChangeThroughTheStreetPass);

// The same, without the frames: the change and its synchronous effects (fences, fill list, truck).
void BM_HouseChangeSynchronousPart(benchmark::State& state) {
  PlayedSheet sheet;
  brelvin::LocationModel& house = *sheet.player->Locations->Rows[1]->GetLocation(5);
  int number = 9;
  for (auto _ : state) {
    number = number == 9 ? -1 : 9;
    house.SetStreetNumber(number);
  }
}
BENCHMARK(BM_HouseChangeSynchronousPart);

void BM_StreetPass(benchmark::State& state) {
  PlayedSheet sheet;
  brelvin::LocationRowModel& street = *sheet.player->Locations->Rows[2];
  for (auto _ : state) street.OnHouseChangePass();
}
BENCHMARK(BM_StreetPass);

void BM_SaveAll(benchmark::State& state) {
  PlayedSheet sheet;
  for (auto _ : state) sheet.player->SaveAll();
  state.counters["bytes"] = static_cast<double>(fs::file_size(sheet.folder / "save.json"));
}
BENCHMARK(BM_SaveAll)->Unit(benchmark::kMillisecond);

void BM_LoadAllData(benchmark::State& state) {
  PlayedSheet sheet;
  sheet.player->SaveAll();
  for (auto _ : state) sheet.player->LoadAllData();
}
BENCHMARK(BM_LoadAllData)->Unit(benchmark::kMillisecond);

}  // namespace
