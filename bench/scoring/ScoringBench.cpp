// Every score of a finished sheet recomputed, as the turn end and the score board do: one figure per map.
#include "core/models/CheckableModel.h"
#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "game/PlayerSheetFactory.h"
#include "game/scoring/BunkerScoreModel.h"
#include "game/scoring/CreamConeBonusModel.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlanCardModel.h"
#include "game/scoring/PlansModel.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/scoring/RefusalModel.h"
#include "game/scoring/SumScoreModel.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/scoring/TempAgencyScoreChecksModel.h"
#include "game/scoring/TreatsBonusesModel.h"
#include "game/scoring/TricksBonusModel.h"
#include "game/scoring/ZombieProgressModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/MapType.h"
#include "game/sheet/PlayerModel.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using brelvin::MapType;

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

template <typename T>
T& On(brelvin::PlayerModel& player, const std::string& path) {
  engine::Object* object = player.GetObject().Find(path);
  T* model = object ? object->GetComponent<T>() : nullptr;
  if (!model) std::abort();
  return *model;
}

// A sheet at the end of a game: every house of every street numbered (a few bis among them), fences that cut
// the streets into estates of every size, every pool built, a roundabout, the ladders advanced, and the marks
// of the selected map's own tracks set.
struct FinishedSheet {
  engine::Scene scene;
  brelvin::PlayerModel* player = nullptr;

  FinishedSheet(MapType map, bool plansStayOpen) {
    engine::Log::SetConsoleEnabled(false);
    player = &brelvin::BuildPlayerSheet(scene.CreateObject("Root"), Layout());
    auto& configuration = *player->GetObject()
                               .Find(Layout().ConfigurationObjectName)
                               ->GetComponent<brelvin::GameConfigurationModel>();
    for (std::size_t i = 0; i < configuration.MapConfigurations.size(); ++i)
      if (configuration.MapConfigurations[i]->Type() == map)
        configuration.SetSelectedIndex(static_cast<int>(i));

    // Fences after these positions: estates of 1, 2, 3, 4 (top), 5, 6 (middle), 2, 3, 4, 3 (bottom).
    const std::vector<std::vector<int>> fences{{0, 2, 5}, {4}, {1, 4, 8}};
    for (std::size_t row = 0; row < 3; ++row) {
      brelvin::LocationRowModel& street = *player->Locations->Rows[row];
      int number = 0;
      for (brelvin::LocationModel* house : street.Locations) {
        const bool bis = house->Index() % 4 == 3;
        if (!bis) ++number;
        house->SetStreetNumber(number);
        house->SetIsBis(bis);
        if (house->HasPool()) house->SetIsPoolValid(true);
      }
      for (int i : fences[row]) street.GetFence(i)->SetIsSet(true);
    }
    player->Locations->Rows[2]->GetLocation(11)->SetIsRoundabout(true);

    for (int size = 1; size <= 6; ++size)
      for (int i = 0; i < size % 3 + 1; ++i)
        On<brelvin::RealEstateTypeModel>(*player, "RealEstate/RealEstate " + std::to_string(size)).Add();
    for (int row = 0; row < 3; ++row)
      for (int i = 0; i <= row + 1; ++i)
        On<brelvin::LandscaperModel>(*player, "Parks/Parks " + std::to_string(row)).Add();
    for (int i = 0; i < 6; ++i) player->TempAgency->Add();
    player->TempAgency->ScoreChecks->SetSelectedIndex(1);
    player->Refusal->Add();

    // The variant marks; a map that does not use them leaves them out of the total.
    for (int i : {0, 2, 5})
      On<brelvin::CheckableModel>(*player, "Bunkers/Bunker " + std::to_string(i)).Check();
    On<brelvin::ZombieProgressModel>(*player, "Zombies/Zombies Right").MakeProgress();
    for (int row = 0; row < 3; ++row)
      On<brelvin::CreamConeBonusModel>(
          *player, "IceCream/IceCream " + std::to_string(row) + "/CreamCone " + std::to_string(row))
          .SetSelectedIndex(row == 1 ? 1 : 2);
    On<brelvin::TricksBonusModel>(*player, "TricksBonuses/Trick 0").SetSelectedIndex(2);
    On<brelvin::TricksBonusModel>(*player, "TricksBonuses/Trick 2").SetSelectedIndex(3);
    On<brelvin::TreatsBonusesModel>(*player, "Treats").SetEntryState(1, 2);

    // Plans that no sheet can complete are examined again at every recomputation (the costlier case);
    // completed plans are never looked at again.
    if (plansStayOpen)
      for (brelvin::PlanCardModel* card : player->Plans->Cards)
        card->Apply(brelvin::PlanCardValue(9, 5, {6, 6, 6}));

    RunClock(scene, 1.0);
    player->ComputeAllScores();
    RunClock(scene, 1.0);
  }
};

void ComputeAllScores(benchmark::State& state, MapType map, bool plansStayOpen) {
  FinishedSheet sheet(map, plansStayOpen);
  for (auto _ : state) sheet.player->ComputeAllScores();
  // The total the recomputation leads to, so a broken sheet shows in the figures.
  RunClock(sheet.scene, 0.5);
  state.counters["total"] = On<brelvin::SumScoreModel>(*sheet.player, "Total").Score();
}

void RegisterAll() {
  const std::pair<const char*, MapType> maps[] = {{"Standard", MapType::Standard},
                                                  {"EasterEggHunt", MapType::EasterEggHunt},
                                                  {"Doomsday", MapType::Doomsday},
                                                  {"Zombie", MapType::Zombie},
                                                  {"IceCreamTruck", MapType::IceCreamTruck},
                                                  {"Halloween", MapType::Halloween},
                                                  {"Winter", MapType::Winter}};
  for (const auto& [name, map] : maps) {
    benchmark::RegisterBenchmark((std::string("BM_ComputeAllScores/") + name).c_str(), ComputeAllScores, map,
                                 false)
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::RegisterBenchmark("BM_ComputeAllScores/Standard/PlansStayOpen", ComputeAllScores,
                               MapType::Standard, true)
      ->Unit(benchmark::kMicrosecond);
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
