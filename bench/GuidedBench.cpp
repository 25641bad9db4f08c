// The guided turn: a whole seeded game of 40 turns on the virtual clock, and the frame in which a card press
// shows the houses its number may go to.
#include "app/GameScene.h"
#include "app/SheetScene.h"
#include "bench/BenchScene.h"
#include "core/interaction/PopupController.h"
#include "core/layout/RandomUtil.h"
#include "engine/headless/HeadlessPlatform.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Object.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/BisSelectionGameStep.h"
#include "game/flow/CardSelectionGameStep.h"
#include "game/flow/FenceSelectionGameStep.h"
#include "game/flow/FreeScoreSheetGameStep.h"
#include "game/flow/GameEndGameStep.h"
#include "game/flow/GameStateController.h"
#include "game/flow/LocationSelectionGameStep.h"
#include "game/flow/RealEstateSelectionGameStep.h"
#include "game/flow/TurnCardController.h"
#include "game/flow/TurnCardGroup.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// The measured frame, kept out of line so that callgrind can count it alone
// (valgrind --tool=callgrind --toggle-collect='*GuidedMeasured*').
[[gnu::noinline]] void GuidedMeasuredPressFrame(bench::BenchApp& b, engine::Vec2 at) {
  b.platform->PointerDown(at);
  b.app->RunFrame();
}

class Player {
 public:
  Player(bench::BenchApp& b, brelvin::SheetScene& s, std::uint32_t seed) : _b(b), _s(s), _random(seed) {}

  brelvin::GameStateController& Flow() { return *_s.Flow; }
  template <typename T>
  T* Step() {
    return dynamic_cast<T*>(Flow().CurrentStep());
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Run();
  }
  void Run() {
    const auto before = _b.app->Stats().framesPresented;
    _b.app->RunFrame();
    if (_b.app->Stats().framesPresented != before) PixelsDrawn += _b.app->Renderer().LastFrame().pixels;
  }
  // Of the frames drawn: the pixels drawn again, which is what the frames cost.
  std::int64_t PixelsDrawn = 0;
  void Click(engine::Object& object) {
    engine::LayoutPass::Run(*_b.scene);
    const engine::Vec2 at = object.Rect().WorldRect().center();
    _b.platform->PointerDown(at);
    Run();
    _b.platform->PointerUp(at);
    Run();
  }
  void ClickBar(const char* button) { Click(*_s.ActionBar->Find(button)); }

  // Runs frames until a hand is dealt and waits for a press (refusals on the way play out by themselves);
  // false once the game has ended.
  bool WaitForDeal() {
    for (int i = 0; i < 3600; ++i) {
      if (Step<brelvin::GameEndGameStep>()) return false;
      bool dealt = Step<brelvin::CardSelectionGameStep>() || Step<brelvin::FreeScoreSheetGameStep>();
      for (const auto& card : Flow().TurnCards) dealt = dealt && card->IsDealt();
      if (dealt) return true;
      Run();
    }
    return false;
  }

  std::vector<brelvin::LocationModel*> Allowed() {
    std::vector<brelvin::LocationModel*> out;
    for (const brelvin::LocationRowModel* street : _s.Player->Locations->Rows)
      for (brelvin::LocationModel* house : street->Locations)
        if (house->IsAllowed() && !house->HasStreetNumber()) out.push_back(house);
    return out;
  }

  // Where a player would put the number: about as far along its street as the number is along 0 to 17.
  brelvin::LocationModel& Choose(const std::vector<brelvin::LocationModel*>& allowed) {
    brelvin::LocationModel* best = allowed.front();
    double bestDistance = 2;
    for (brelvin::LocationModel* house : allowed) {
      const auto& street = _s.Player->Locations->Rows[static_cast<std::size_t>(house->RowNumber())];
      const double along = static_cast<double>(house->Index()) /
                           static_cast<double>(std::max<std::size_t>(1, street->Locations.Count() - 1));
      const double distance = std::abs(along - Flow().SelectedCardState.StreetNumber / 17.0);
      if (distance < bestDistance) {
        best = house;
        bestDistance = distance;
      }
    }
    return *best;
  }

  // A finished game is restarted as a player would: the restart button, then Ok.
  void Restart() {
    ClickBar("RestartButton");
    Frames(30);
    Click(*_s.Popup->GetObject().Find("Box/Validate"));
    Frames(30);
  }

  // One turn, or the restart of a finished game (false).
  bool PlayTurn() {
    if (!WaitForDeal()) {
      Restart();
      return false;
    }
    std::vector<brelvin::LocationModel*> allowed;
    for (const auto& card : Flow().TurnCards) {
      Click(card->GetObject());
      Frames(30);
      allowed = Allowed();
      if (!allowed.empty()) break;
    }
    // No card of the hand fits: the step refuses the turn by itself.
    if (allowed.empty()) return true;
    brelvin::LocationModel& house = Choose(allowed);
    Click(_s.Houses[static_cast<std::size_t>(house.RowNumber())][static_cast<std::size_t>(house.Index())]
              ->GetObject());
    ClickBar("ValidateButton");
    Frames(30);
    if (Step<brelvin::FenceSelectionGameStep>() || Step<brelvin::BisSelectionGameStep>()) {
      ClickBar("SkipButton");
    } else if (auto* estate = Step<brelvin::RealEstateSelectionGameStep>()) {
      Flow().RealEstateSizeSelected.Raise(*estate->RealEstates().front());
      ClickBar("ValidateButton");
    }
    return true;
  }

 private:
  bench::BenchApp& _b;
  brelvin::SheetScene& _s;
  std::mt19937 _random;
};

// 40 turns of guided games (a game that ends is restarted through the restart button and its question),
// every wait and animation run on the virtual clock at 60 frames a second; frames render only when something
// changed. A turn is a card, a house, validate and the effect (skipped, or an estate size), or a refusal.
void BM_GuidedGame_40Turns(benchmark::State& state) {
  int turns = 0, games = 0;
  std::unique_ptr<bench::BenchApp> b;
  std::unique_ptr<Player> player;
  brelvin::SheetScene s;
  for (auto _ : state) {
    state.PauseTiming();
    player.reset();
    s = {};
    b.reset();
    b = std::make_unique<bench::BenchApp>(engine::ScreenSize{1920, 1080});
    s = brelvin::BuildSheetScene(*b->scene, *b->platform, brelvin::DefaultLayoutDir());
    brelvin::RandomUtil::Seed(7);
    s.Hand->Seed(7);
    player = std::make_unique<Player>(*b, s, 7);
    player->Frames(3);
    state.ResumeTiming();
    turns = 0;
    games = 1;
    while (turns < 40) {
      if (player->PlayTurn())
        ++turns;
      else
        ++games;
    }
  }
  state.counters["turns"] = turns;
  state.counters["pixelsDrawn"] = static_cast<double>(player->PixelsDrawn);
  // What the passes still call each frame (fixed, update, late), of every component in the scene.
  const std::array<std::size_t, 3> listed = b->scene->PassListSizes();
  state.counters["updateListed"] = static_cast<double>(listed[1]);
  state.counters["lateListed"] = static_cast<double>(listed[2]);
  state.counters["components"] = [&] {
    std::size_t n = 0;
    for (const auto* o : b->scene->FindObjectsOfType<engine::RectTransform>(true))
      n += o->GetObject().Components().size();
    return static_cast<double>(n);
  }();
  state.counters["games"] = games;
  // Ten idle seconds with a dealt hand: nothing changes, so nothing may be drawn.
  player->WaitForDeal();
  player->Frames(120);
  const std::uint64_t before = b->app->Stats().framesPresented;
  player->Frames(600);
  state.counters["idleDraws"] = static_cast<double>(b->app->Stats().framesPresented - before);
  // Of the last run: how many frames ran and how many drew (a frame draws only after a change).
  state.counters["frames"] = static_cast<double>(b->app->Stats().framesRun);
  state.counters["drawn"] = static_cast<double>(b->app->Stats().framesPresented);
  player.reset();
  b.reset();
}
BENCHMARK(BM_GuidedGame_40Turns)->Unit(benchmark::kMillisecond)->Iterations(3)->MeasureProcessCPUTime();

// The frame of a card press at 1920x1080: the guided step is entered, the allowed houses are marked and the
// screen is drawn. Two cards are pressed in turn, so every press enters a new step.
void BM_CardPress_ShowsAllowedHouses(benchmark::State& state) {
  bench::BenchApp b({1920, 1080});
  brelvin::SheetScene s = brelvin::BuildSheetScene(*b.scene, *b.platform, brelvin::DefaultLayoutDir());
  s.Hand->Seed(3);
  Player player(b, s, 3);
  player.Frames(60);
  engine::LayoutPass::Run(*b.scene);
  std::vector<engine::Vec2> cards;
  for (const auto& card : s.Flow->TurnCards) cards.push_back(card->Rect().WorldRect().center());
  // Each card's first press rasterises its grown picture; the figure is a press on a card seen before.
  for (std::size_t i = 0; i < 2; ++i) {
    b.platform->PointerDown(cards[i]);
    b.app->RunFrame();
    b.platform->PointerUp(cards[i]);
    player.Frames(40);
  }
  std::size_t k = 0;
  int shown = 0, full = 0;
  std::int64_t pixels = 0;
  for (auto _ : state) {
    const engine::Vec2 at = cards[k++ % 2];
    GuidedMeasuredPressFrame(b, at);
    state.PauseTiming();
    // The measured frame is the one that shows the guided step: its houses marked.
    shown += dynamic_cast<brelvin::LocationSelectionGameStep*>(s.Flow->CurrentStep()) ? 1 : 0;
    full += b.app->Renderer().LastFrame().full ? 1 : 0;
    pixels += b.app->Renderer().LastFrame().pixels;
    b.platform->PointerUp(at);
    player.Frames(40);
    state.ResumeTiming();
  }
  const double n = static_cast<double>(state.iterations());
  state.counters["guided_step_shown"] = shown / n;
  state.counters["full_frames"] = full / n;
  state.counters["pixels_redrawn"] = static_cast<double>(pixels) / n;
}
BENCHMARK(BM_CardPress_ShowsAllowedHouses)->Unit(benchmark::kMillisecond);

}  // namespace
