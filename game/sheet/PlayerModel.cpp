#include "game/sheet/PlayerModel.h"

#include "core/persistence/IPersistent.h"
#include "core/persistence/RecordRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "game/sheet/IEndGameScoreHolder.h"
#include "game/sheet/IScoreHolder.h"
#include "game/sheet/LocationsModel.h"

#include <fmt/core.h>

#include <chrono>
#include <exception>

namespace brelvin {
namespace {

// hh:mm:ss.fffffff, the way the log has always shown save times.
std::string FormatElapsed(std::chrono::steady_clock::duration elapsed) {
  using namespace std::chrono;
  const auto ticks = duration_cast<duration<std::int64_t, std::ratio<1, 10'000'000>>>(elapsed).count();
  const std::int64_t totalSeconds = ticks / 10'000'000;
  return fmt::format("{:02}:{:02}:{:02}.{:07}", totalSeconds / 3600, (totalSeconds / 60) % 60,
                     totalSeconds % 60, ticks % 10'000'000);
}

}  // namespace

PlayerModel::PlayerModel() = default;

PersistenceService& PlayerModel::Persistence() {
  if (!_persistenceService.HasRecords()) _persistenceService.SetRecords(RecordRegistry::Of(Context()));
  return _persistenceService;
}

std::vector<IPersistent*> PlayerModel::CollectPersistentModels() const {
  return GetObject().GetComponentsInChildren<IPersistent>(true);
}

void PlayerModel::LoadAllData() {
  const std::vector<IPersistent*> models = CollectPersistentModels();
  try {
    Persistence().LoadInto(models);
  } catch (const std::exception& e) {
    engine::Log::Warning("An error occured while loading data: {0}", e.what());
  }
  // A save taken in the middle of a turn holds that turn's unconfirmed marks; the turn is gone after a
  // restart, so its marks go too. (The score tracks drop their own provisional ticks as they load.)
  Locations->RemoveTemporary();
}

void PlayerModel::SaveAll() {
  const auto start = std::chrono::steady_clock::now();
  for (IPersistent* model : CollectPersistentModels()) {
    std::shared_ptr<IData> record = model->SaveTo();
    if (record && !record->Id.empty()) _persistenceService.AddOrUpdate(std::move(record));
  }
  Persistence().Save();
  engine::Log::Info("Time to save: {0}", FormatElapsed(std::chrono::steady_clock::now() - start));
}

void PlayerModel::ResetAllData() {
  for (ModelBase* model : GetObject().GetComponentsInChildren<ModelBase>(true)) model->ResetData();
}

void PlayerModel::ComputeAllScores() {
  for (IScoreHolder* holder : GetObject().GetComponentsInChildren<IScoreHolder>(false))
    holder->ComputeScore();
}

void PlayerModel::ComputeEndGame(const std::vector<PlayerModel*>& allPlayers) {
  // The temp agency's ranking; found as the score holders are, hidden or not, like the link it stands for.
  for (IEndGameScoreHolder* holder : GetObject().GetComponentsInChildren<IEndGameScoreHolder>(true))
    holder->ComputeEndGame(*this, allPlayers);
}

}  // namespace brelvin
