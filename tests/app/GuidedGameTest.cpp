#include "app/GameScene.h"
#include "core/layout/TypeName.h"
#include "core/persistence/IPersistent.h"
#include "core/persistence/PersistenceService.h"
#include "core/persistence/RecordRegistry.h"
#include "engine/AppContext.h"
#include "engine/ui/EventSystem.h"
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
#include "game/scoring/RefusalModel.h"
#include "game/scoring/SumScoreModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/PlayerModel.h"
#include "tests/app/SheetSceneFixture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using sheet_scene_test::SceneApp;
using sheet_scene_test::Screen;
using sheet_scene_test::TempDir;

struct Sheet {
  std::vector<std::vector<int>> numbers;
  std::vector<std::vector<bool>> fences;
  friend bool operator==(const Sheet&, const Sheet&) = default;
};

Sheet Read(const brelvin::PlayerModel& player) {
  Sheet sheet;
  for (const brelvin::LocationRowModel* street : player.Locations->Rows) {
    sheet.numbers.emplace_back();
    sheet.fences.emplace_back();
    for (const brelvin::LocationModel* house : street->Locations) {
      sheet.numbers.back().push_back(house->StreetNumber());
      sheet.fences.back().push_back(house->Fence() && house->Fence()->IsSet());
    }
  }
  return sheet;
}

// A player who picks a card that fits, presses an allowed house, validates, and applies the effect or skips
// it.
class ScriptedPlayer {
 public:
  ScriptedPlayer(SceneApp& a, std::uint32_t seed) : _app(&a), _random(seed) {}

  // Plays on in `a`, an app started anew from the save.
  void Use(SceneApp& a) { _app = &a; }
  brelvin::GameStateController& Flow() { return *_app->scene.Flow; }
  template <typename T>
  T* Step() {
    return dynamic_cast<T*>(Flow().CurrentStep());
  }
  std::string StepName() {
    brelvin::IGameStep* step = Flow().CurrentStep();
    return step ? brelvin::ShortTypeNameOf(*step) : "";
  }
  std::string Bar(const char* button) { return _app->scene.ActionBar->Find(button)->Path(); }
  int Pick(std::size_t count) {
    return std::uniform_int_distribution<int>(0, static_cast<int>(count) - 1)(_random);
  }
  bool Coin() { return Pick(2) == 0; }

  // Runs frames until every card of the hand is dealt in a step that waits for a card, or the game ended.
  bool WaitForDeal() {
    // Long enough for refusals in a row, each a turn of its own that needs no press.
    for (int i = 0; i < 400; ++i) {
      if (Step<brelvin::GameEndGameStep>()) {
        // The final board opens; the sums follow the last turn's scores a moment later.
        _app->app.Advance(1.0);
        return false;
      }
      const bool waiting = Step<brelvin::CardSelectionGameStep>() || Step<brelvin::FreeScoreSheetGameStep>();
      bool dealt = waiting;
      for (const auto& card : Flow().TurnCards) dealt = dealt && card->IsDealt();
      if (dealt) return true;
      _app->app.Advance(0.1);
    }
    ADD_FAILURE() << "no deal came; the flow waits in " << StepName();
    return false;
  }

  std::vector<brelvin::LocationModel*> AllowedEmptyHouses() {
    std::vector<brelvin::LocationModel*> out;
    for (const brelvin::LocationRowModel* street : _app->scene.Player->Locations->Rows)
      for (brelvin::LocationModel* house : street->Locations)
        if (house->IsAllowed() && !house->HasStreetNumber()) out.push_back(house);
    return out;
  }
  std::string HousePath(const brelvin::LocationModel& house) {
    return sheet_scene_test::HousePath(house.RowNumber(), house.Index());
  }

  // Mostly where a player would put the number (about as far along its street as the number is along 0 to
  // 17, so that the street has room for the rest), now and then anywhere it fits.
  brelvin::LocationModel& Choose(const std::vector<brelvin::LocationModel*>& allowed) {
    if (Pick(4) == 0) return *allowed[static_cast<std::size_t>(Pick(allowed.size()))];
    brelvin::LocationModel* best = nullptr;
    double bestDistance = 0;
    for (brelvin::LocationModel* house : allowed) {
      const auto& street = _app->scene.Player->Locations->Rows[static_cast<std::size_t>(house->RowNumber())];
      const double along = static_cast<double>(house->Index()) /
                           static_cast<double>(std::max<std::size_t>(1, street->Locations.Count() - 1));
      const double distance = std::abs(along - Flow().SelectedCardState.StreetNumber / 17.0);
      if (!best || distance < bestDistance) {
        best = house;
        bestDistance = distance;
      }
    }
    return *best;
  }

  // One turn; false once the game has ended.
  bool PlayTurn() {
    if (!WaitForDeal()) return false;
    const auto& cards = Flow().TurnCards;
    std::vector<int> order(cards.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), _random);
    std::vector<brelvin::LocationModel*> allowed;
    for (int j : order) {
      _app->app.Click(cards[static_cast<std::size_t>(j)]->GetObject().Path());
      // The action bar slides its buttons in for the new step.
      _app->app.Advance(0.5);
      if (!Step<brelvin::LocationSelectionGameStep>()) {
        ADD_FAILURE() << "a dealt card led to " << StepName();
        return false;
      }
      allowed = AllowedEmptyHouses();
      if (!allowed.empty()) break;
      // A number that fits nowhere, from a hand that was never judged whole (the free sheet's): when no
      // card of it fits, the step refuses the turn by itself, and no card answers meanwhile.
      if (Step<brelvin::LocationSelectionGameStep>()->SequenceRunning()) {
        const int refusals = _app->scene.Player->Refusal->RefusalCount();
        _app->app.Advance(4.0);
        EXPECT_EQ(_app->scene.Player->Refusal->RefusalCount(), refusals + 1);
        EXPECT_EQ(Step<brelvin::LocationSelectionGameStep>(), nullptr) << "the refusal ends the turn";
        return true;
      }
    }
    if (allowed.empty()) {
      // Every card was pressed, some fits, yet none offered a house.
      std::string faces;
      for (const auto& card : cards)
        faces +=
            " " + std::to_string(card->StreetNumber) + "/" + std::to_string(static_cast<int>(card->Effect));
      std::string streets;
      for (const brelvin::LocationRowModel* street : _app->scene.Player->Locations->Rows) {
        streets += "\n";
        for (const brelvin::LocationModel* h : street->Locations)
          streets += std::to_string(h->StreetNumber()) + (h->IsRoundabout() ? "R" : "") +
                     (h->Fence() && h->Fence()->IsSetOrRoundaboutOrInfested() ? "|" : " ");
      }
      ADD_FAILURE() << "no card fits after a deal that offered them:" << faces << streets;
      return false;
    }
    brelvin::LocationModel& house = Choose(allowed);
    _app->app.Click(HousePath(house));
    EXPECT_TRUE(house.IsTemporary());
    _app->app.Click(Bar("ValidateButton"));
    _app->app.Advance(0.5);
    if (Step<brelvin::FenceSelectionGameStep>()) {
      std::vector<brelvin::FenceModel*> fences;
      for (const brelvin::LocationRowModel* street : _app->scene.Player->Locations->Rows)
        for (brelvin::LocationModel* h : street->Locations)
          if (h->Fence() && h->Fence()->CanSelect()) fences.push_back(h->Fence());
      if (!fences.empty() && Coin()) {
        brelvin::FenceModel& fence = *fences[static_cast<std::size_t>(Pick(fences.size()))];
        const std::string path = sheet_scene_test::FencePath(fence.Row(), fence.Index());
        _app->app.Click(path);
        if (!fence.IsTemporary()) {
          engine::Object* hit = _app->app.Context().CurrentEventSystem()->Raycast(_app->app.CenterOf(path));
          ADD_FAILURE() << "the press on " << path << " reached " << (hit ? hit->Path() : "nothing")
                        << " can " << fence.CanSelect() << " allowed " << fence.IsAllowed() << " set "
                        << fence.IsSet() << " closed " << fence.IsSetOrRoundaboutOrInfested() << " step "
                        << StepName();
        }
        _app->app.Click(Bar("ValidateButton"));
      } else {
        _app->app.Click(Bar("SkipButton"));
      }
    } else if (Step<brelvin::BisSelectionGameStep>()) {
      std::vector<brelvin::LocationModel*> bis = AllowedEmptyHouses();
      if (!bis.empty() && Coin()) {
        _app->app.Click(HousePath(*bis[static_cast<std::size_t>(Pick(bis.size()))]));
        _app->app.Click(Bar("ValidateButton"));
      } else {
        _app->app.Click(Bar("SkipButton"));
      }
    } else if (auto* estate = Step<brelvin::RealEstateSelectionGameStep>()) {
      const auto& sizes = estate->RealEstates();
      Flow().RealEstateSizeSelected.Raise(*sizes[static_cast<std::size_t>(Pick(sizes.size()))]);
      _app->app.Click(Bar("ValidateButton"));
    }
    _app->app.Advance(2.0);
    return true;
  }

 private:
  SceneApp* _app;
  std::mt19937 _random;
};

void CheckLegal(const Sheet& before, const Sheet& after, const brelvin::PlayerModel& player) {
  for (std::size_t r = 0; r < after.numbers.size(); ++r) {
    int last = -1;
    bool lastBis = false;
    for (std::size_t i = 0; i < after.numbers[r].size(); ++i) {
      const brelvin::LocationModel& house = *player.Locations->Rows[r]->Locations[i];
      EXPECT_FALSE(house.IsTemporary()) << r << "," << i;
      if (before.numbers[r][i] >= 0) {
        EXPECT_EQ(after.numbers[r][i], before.numbers[r][i]) << "rewritten " << r << "," << i;
      }
      if (house.IsRoundabout()) {
        last = -1;
        lastBis = false;
        continue;
      }
      const int n = after.numbers[r][i];
      if (n < 0) continue;
      // A bis copies its neighbour on either side.
      if (house.IsBis() || lastBis) {
        EXPECT_GE(n, last) << r << "," << i;
      } else {
        EXPECT_GT(n, last) << "street " << r << " not ascending at " << i;
      }
      last = n;
      lastBis = house.IsBis();
    }
  }
}

void CheckScores(SceneApp& a) {
  std::vector<brelvin::SumScoreModel*> sums =
      a.scene.Player->GetObject().GetComponentsInChildren<brelvin::SumScoreModel>(true);
  std::vector<int> shown;
  for (auto* sum : sums) shown.push_back(sum->Score());
  a.scene.Player->ComputeAllScores();
  a.app.Advance(0.5);
  for (std::size_t i = 0; i < sums.size(); ++i)
    EXPECT_EQ(sums[i]->Score(), shown[i]) << sums[i]->GetObject().Name();
}

// Every record the sheet saves, by its id. Where a number or a fence may go now is left out: each step
// works it out again when it starts.
using Records = std::map<std::string, std::string>;
Records RecordsOf(const brelvin::PlayerModel& player) {
  Records out;
  for (brelvin::IPersistent* model : player.CollectPersistentModels()) {
    const auto id = model->PersistentId();
    if (!id || id->empty()) continue;
    brelvin::Json record = brelvin::RecordRegistry::Of(player.Context()).Write(*model->SaveTo());
    if (record.is_object()) {
      record.erase("IsAllowed");
      record.erase("CanSelect");
    }
    out[*id] = record.dump();
  }
  return out;
}

void ExpectSameRecords(const Records& memory, const Records& loaded) {
  for (const auto& [id, text] : memory) {
    auto it = loaded.find(id);
    if (it == loaded.end()) {
      ADD_FAILURE() << "record " << id << " is missing from the loaded sheet";
    } else {
      EXPECT_EQ(it->second, text) << "record " << id << " differs";
    }
  }
  EXPECT_EQ(loaded.size(), memory.size());
}

// The app goes to the background: the save it writes loads into a fresh sheet equal to the one in memory.
void ExpectPauseSavesTheSheet(SceneApp& a, const std::filesystem::path& data) {
  a.app.Pause(true);
  a.app.Frame();
  a.app.Pause(false);
  TempDir copy;
  std::filesystem::copy_file(data / brelvin::PersistenceService::FileName,
                             copy.Path() / brelvin::PersistenceService::FileName);
  testing_support::HeadlessApp::Options o;
  o.dataDir = copy.Path();
  testing_support::HeadlessApp fresh(o);
  const brelvin::GameModels loaded =
      brelvin::BuildGameModels(fresh.Scene(), fresh.Platform(), brelvin::DefaultLayoutDir());
  EXPECT_EQ(Read(*loaded.player), Read(*a.scene.Player));
  ExpectSameRecords(RecordsOf(*a.scene.Player), RecordsOf(*loaded.player));
}

// A whole game played by the scripted player. After every turn, once the next hand is dealt: the sheet is
// legal, the scores shown are those a fresh count gives, and a pause writes a save that loads as the sheet
// stands. Every `restartEvery` turns the app quits and starts again from its save, and the game goes on
// in the new app from the sheet it shows.
void PlayWholeGame(std::size_t map, std::uint32_t seed, int restartEvery = 9) {
  TempDir data;
  auto a =
      std::make_unique<SceneApp>(Screen(1280, 720, "en", data.Path()), brelvin::DefaultLayoutDir(), seed);
  a->scene.Configuration->SetSelectedIndex(static_cast<int>(map));
  a->app.Advance(0.6);
  ScriptedPlayer player(*a, seed);
  int turns = 0;
  Sheet before = Read(*a->scene.Player);
  while (turns < 80 && player.PlayTurn()) {
    ++turns;
    const bool goesOn = player.WaitForDeal();
    const Sheet after = Read(*a->scene.Player);
    CheckLegal(before, after, *a->scene.Player);
    CheckScores(*a);
    ExpectPauseSavesTheSheet(*a, data.Path());
    if (::testing::Test::HasFailure()) {
      ADD_FAILURE() << "seed " << seed << " turn " << turns;
      return;
    }
    before = after;
    if (!goesOn) break;
    if (turns % restartEvery == 0) {
      const Records saved = RecordsOf(*a->scene.Player);
      a->app.Quit();
      a.reset();
      a = std::make_unique<SceneApp>(Screen(1280, 720, "en", data.Path()), brelvin::DefaultLayoutDir(),
                                     seed + static_cast<std::uint32_t>(turns));
      a->app.Advance(0.6);
      EXPECT_EQ(Read(*a->scene.Player), after) << "the restarted app shows the sheet of turn " << turns;
      ExpectSameRecords(saved, RecordsOf(*a->scene.Player));
      EXPECT_EQ(a->scene.Configuration->SelectedIndex(), static_cast<int>(map));
      player.Use(*a);
    }
  }
  EXPECT_NE(player.Step<brelvin::GameEndGameStep>(), nullptr)
      << "after " << turns << " turns, " << player.StepName();
  EXPECT_GT(turns, 5);
  const Sheet saved = Read(*a->scene.Player);
  a->app.Quit();
  a.reset();
  // The sheet comes back as it was after a restart.
  SceneApp again(Screen(1280, 720, "en", data.Path()));
  again.app.Advance(0.6);
  EXPECT_EQ(Read(*again.scene.Player), saved);
}

TEST(GuidedGame, ASeededPlayerPlaysAWholeGameOnTheStandardMapLegallyToTheFinalBoard) {
  PlayWholeGame(0, 2026);
}

class GuidedGameOnVariant : public ::testing::TestWithParam<std::size_t> {};

TEST_P(GuidedGameOnVariant, ASeededPlayerPlaysAWholeGameLegallyToTheFinalBoard) {
  PlayWholeGame(GetParam(), static_cast<std::uint32_t>(100 + GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Maps, GuidedGameOnVariant, ::testing::Values(1u, 2u, 3u, 4u, 5u, 6u));

}  // namespace
