#include "game/sheet/PlayerModel.h"

#include "core/persistence/IPersistent.h"
#include "core/persistence/RecordRegistry.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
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

const std::vector<IPersistent*>& PlayerModel::PersistentModels() {
  const std::uint64_t version = GetScene().StructureVersion();
  if (_persistentVersion != version) {
    _persistent = CollectPersistentModels();
    _persistentVersion = version;
  }
  return _persistent;
}

void PlayerModel::LoadAllData() {
  // A copy: loading a model may build or destroy below the player.
  const std::vector<IPersistent*> models = PersistentModels();
  try {
    Persistence().LoadInto(models);
  } catch (const std::exception& e) {
    engine::Log::Warning("An error occured while loading data: {0}", e.what());
  }
  // A save taken in the middle of a turn holds that turn's unconfirmed marks; the turn is gone after a
  // restart, so its marks go too. (The score tracks drop their own provisional ticks as they load.)
  Locations->RemoveTemporary();
}

bool PlayerModel::SaveAll() {
  const auto start = std::chrono::steady_clock::now();
  for (IPersistent* model : PersistentModels()) {
    std::shared_ptr<IData> record = model->SaveTo();
    if (record && !record->Id.empty()) _persistenceService.AddOrUpdate(std::move(record));
  }
  const bool written = Persistence().Save();
  if (written)
    engine::Log::Info("Time to save: {0}", FormatElapsed(std::chrono::steady_clock::now() - start));
  return written;
}

void PlayerModel::ResetAllData() {
  for (ModelBase* model : GetObject().GetComponentsInChildren<ModelBase>(true)) model->ResetData();
}

void PlayerModel::ComputeAllScores() {
  const std::uint64_t version = GetScene().StructureVersion();
  if (_holdersVersion != version) {
    _holders.clear();
    for (IScoreHolder* holder : GetObject().GetComponentsInChildren<IScoreHolder>(true))
      if (auto* component = dynamic_cast<engine::Component*>(holder)) _holders.push_back({component, holder});
    _holdersVersion = version;
  }
  // Those shown now, in tree order, as a search of the shown tree would find them. A copy: a recount may
  // build or destroy, and the list is found again at the next call.
  const std::vector<Holder> holders = _holders;
  for (const Holder& h : holders)
    if (!h.component->IsDestroying() && h.component->GetObject().ActiveInHierarchy())
      h.holder->ComputeScore();
}

void PlayerModel::ComputeEndGame(const std::vector<PlayerModel*>& allPlayers) {
  // The temp agency's ranking; found as the score holders are, hidden or not, like the link it stands for.
  for (IEndGameScoreHolder* holder : GetObject().GetComponentsInChildren<IEndGameScoreHolder>(true))
    holder->ComputeEndGame(*this, allPlayers);
}

}  // namespace brelvin
