#pragma once

#include "core/models/ModelBase.h"
#include "core/persistence/PersistenceService.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

namespace brelvin {

class GameModel;
class IPersistent;
class IScoreHolder;
class LocationsModel;
class PlansModel;
class PoolScoreModel;
class RefusalModel;
class TempAgencyModel;
class TricksBonusesModel;

// The root of one player's sheet. Every other model of the sheet (houses, fences, estate parts, boxes,
// scores) lives below its object; the sheet-wide operations find them there. It owns the save file's service.
class PlayerModel : public ModelBase {
 public:
  // The save records must be registered in the app's registry (RegisterGameRecords, at start-up) before the
  // sheet is saved or loaded; the sheet saves with the registry of the app its scene belongs to.
  PlayerModel();

  // Layout only: the models the turn flow reaches directly.
  engine::Ref<LocationsModel> Locations;
  engine::Ref<PlansModel> Plans;
  engine::Ref<RefusalModel> Refusal;
  engine::Ref<TempAgencyModel> TempAgency;
  engine::Ref<PoolScoreModel> Pool;
  engine::Ref<GameModel> GameInfo;
  engine::Ref<TricksBonusesModel> TricksBonuses;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override {
    return {{"Locations", Locations},        {"Plans", Plans}, {"Refusal", Refusal},
            {"TempAgency", TempAgency},      {"Pool", Pool},   {"GameInfo", GameInfo},
            {"TricksBonuses", TricksBonuses}};
  }

  // Where "save.json" lives; the app gives its data folder before the first load or save.
  void SetDataFolder(std::filesystem::path dataFolder) {
    _persistenceService.SetDataFolder(std::move(dataFolder));
  }
  PersistenceService& Persistence();
  const PersistenceService& Persistence() const { return _persistenceService; }

  // Every persistent model below the player, in tree order, hidden objects included.
  std::vector<IPersistent*> CollectPersistentModels() const;

  // Fills every persistent model from the save file. Never throws: a failure is logged as a warning and the
  // models keep what they have. A file that does not fit the sheet is set aside and its backup tried, so a
  // bad file never leaves the sheet half loaded. Afterwards, what an unfinished turn left temporary is
  // removed.
  void LoadAllData();
  // Writes every persistent model's record into the save file and logs the time it took; a sheet the file
  // already holds as it is now is not written again (false). A write failure propagates; the previous file
  // then stays in place.
  bool SaveAll();
  // Every model below the player back to a new game.
  void ResetAllData();
  // Every score holder on the shown part of the sheet recomputes its score, in tree order.
  void ComputeAllScores();
  // The scores that compare players: the temp-agency ranking.
  void ComputeEndGame(const std::vector<PlayerModel*>& allPlayers);

 private:
  PersistenceService _persistenceService;
  // The score holders below the player, hidden ones included, as of the scene's structure version
  // `_holdersVersion`: found once, not searched for at every recount.
  struct Holder {
    engine::Component* component;
    IScoreHolder* holder;
  };
  std::vector<Holder> _holders;
  std::optional<std::uint64_t> _holdersVersion;
  // The persistent models as of the structure version `_persistentVersion`, for loads and saves.
  const std::vector<IPersistent*>& PersistentModels();
  std::vector<IPersistent*> _persistent;
  std::optional<std::uint64_t> _persistentVersion;
};

}  // namespace brelvin
