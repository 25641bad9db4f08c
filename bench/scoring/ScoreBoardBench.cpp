// The score board on a 1920 x 1080 screen drawn in software, on the player's whole sheet built from the app's
// layout data: a press-equivalent opening through to its first presented frame (the recomputation of every
// score, the content shown, the layout pass and the drawing), and one presented frame of the opening
// animation (three animators advanced, the board redrawn at its new size).
#include "core/layout/FitCanvasScaler.h"
#include "core/localization/LocalizationManager.h"
#include "engine/App.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/PlayerSheetFactory.h"
#include "game/scoring/GlobalScoreBoardController.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/ScoreBoardBuilder.h"
#include "game/scoring/TempAgencyModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"
#include "game/sheet/SheetLayoutFile.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <memory>

namespace {

// Owns the platform and the app. The raw pointers lead into objects built in the app's scene, so
// they are valid only until the app is destroyed.
struct Board {
  std::unique_ptr<engine::HeadlessPlatform> platform;
  std::unique_ptr<engine::App> app;
  engine::Scene* scene = nullptr;
  brelvin::PlayerModel* player = nullptr;
  brelvin::GlobalScoreBoardController* board = nullptr;

  Board() {
    engine::Log::SetConsoleEnabled(false);
    // The manager's instance is static and each benchmark run builds a new Board, so it is reset
    // before the new component is created as well as after the old app has gone.
    brelvin::LocalizationManager::ResetInstance();
    engine::HeadlessOptions options;
    options.screen = {1920, 1080};
    options.language = "en";
    platform = std::make_unique<engine::HeadlessPlatform>(options);
    app = std::make_unique<engine::App>(*platform);
    scene = &app->GetScene();

    auto& localization = scene->CreateObject("Localization").AddComponent<brelvin::LocalizationManager>();
    const auto layoutDir = std::filesystem::path(engine::Resources::DefaultAssetsRoot()) / "layout";
    const brelvin::SheetLayout sheet = brelvin::LoadSheetLayout(layoutDir);
    // The layout that builds the sheet also names the child object holding the configuration, so
    // the lookup below has to use this same layout.
    player = &brelvin::BuildPlayerSheet(scene->CreateObject("Game"), sheet);
    auto* configuration = player->GetObject()
                              .Find(sheet.ConfigurationObjectName)
                              ->GetComponent<brelvin::GameConfigurationModel>();

    engine::Object& canvas = scene->CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    canvas.AddComponent<brelvin::FitCanvasScaler>();
    engine::Object& paper = canvas.AddChild("Paper");
    paper.Rect().StretchToParent();
    paper.AddComponent<engine::Image>().SetColor({0.96f, 0.94f, 0.88f, 1});
    board = brelvin::BuildScoreBoard(canvas, *player, *configuration,
                                     brelvin::LoadScoreBoardLayout(layoutDir), &localization)
                .Board;
    // A filled sheet: every house numbered, a few tracks ticked, so that the recomputation has work to do.
    for (auto* row : player->Locations->Rows)
      for (std::size_t i = 0; i < row->Locations.Count(); ++i)
        row->Locations[i]->SetStreetNumber(static_cast<int>(i));
    for (int i = 0; i < 4; ++i) player->TempAgency->Add();
    // Runs the frames that follow the setup here, so that work it left pending does not fall into
    // the first measurement.
    for (int i = 0; i < 60; ++i) app->RunFrame();
  }
  ~Board() {
    // The app was built on the platform, so it goes first. Both resets are written out because the
    // localization instance may be reset only once the scene's objects are gone, and members would
    // be destroyed after this body.
    app.reset();
    platform.reset();
    brelvin::LocalizationManager::ResetInstance();
  }
  void Settle(int frames) {
    for (int i = 0; i < frames; ++i) app->RunFrame();
  }
};

// Times Open and the single frame after it. Closing the board and letting it settle happen with
// the timer paused, so each iteration starts from a closed board.
void BM_ScoreBoardOpen_ToFirstFrame(benchmark::State& state) {
  Board b;
  std::uint64_t presented = 0;
  for (auto _ : state) {
    const auto before = b.app->Stats().framesPresented;
    b.board->Open();
    b.app->RunFrame();
    state.PauseTiming();
    // Taken before Close, so the forty settling frames are not counted as presented by the
    // measured opening.
    presented += b.app->Stats().framesPresented - before;
    b.board->Close();
    b.Settle(40);
    state.ResumeTiming();
  }
  // A value of 1 means that each timed frame was really presented. A lower one shows that some
  // iterations drew nothing, which would make the time look better than it is.
  state.counters["presented/iteration"] =
      static_cast<double>(presented) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScoreBoardOpen_ToFirstFrame)->Unit(benchmark::kMillisecond);

void BM_ScoreBoardOpeningAnimation_OneFrame(benchmark::State& state) {
  Board b;
  std::uint64_t presented = 0;
  for (auto _ : state) {
    // An opening lasts a limited number of frames, so when it has ended the board is closed and
    // opened again off the clock. The frame run after Open is left out too, because it carries the
    // cost of the first showing, which the other benchmark measures.
    if (!b.board->IsOpening()) {
      state.PauseTiming();
      b.board->Close();
      b.Settle(40);
      b.board->Open();
      b.app->RunFrame();
      state.ResumeTiming();
    }
    // Read after the possible restart, so the frames run there do not enter the count.
    const auto before = b.app->Stats().framesPresented;
    b.app->RunFrame();
    presented += b.app->Stats().framesPresented - before;
  }
  state.counters["presented/iteration"] =
      static_cast<double>(presented) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ScoreBoardOpeningAnimation_OneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
