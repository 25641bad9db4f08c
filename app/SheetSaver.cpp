/*
 * Writes the player's sheet to disk on three triggers: the app's pause, its quit, and a quiet
 * spell after a change to one of the sheet's models. OnEnable subscribes to them and OnDisable
 * drops them; each trigger ends in SaveNow, which does nothing until the load is done.
 */
#include "app/SheetSaver.h"

#include "core/models/ModelBase.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "game/sheet/PlayerModel.h"

#include <exception>
#include <string>
#include <vector>

namespace brelvin {

SheetSaver::SheetSaver(PlayerModel& player, engine::Platform& platform)
    : _player(&player), _platform(&platform) {}

void SheetSaver::SaveNow() {
  PlayerModel* player = _player.Get();
  if (!player || !_loaded) return;
  try {
    // False means the file already held this sheet. That still counts as success and clears the
    // failure flag below.
    if (player->SaveAll())
      ++_saves;
    else
      ++_unchanged;
    _lastSaveFailed = false;
  } catch (const std::exception& e) {
    _lastSaveFailed = true;
    engine::Log::Error("The game could not be saved: {}", e.what());
  }
}

void SheetSaver::OnEnable() {
  _pause = _platform->PauseObservable().Subscribe([this](bool paused) {
    if (paused) SaveNow();
  });
  _quit = _platform->QuitObservable().Subscribe([this](const engine::rx::Unit&) { SaveNow(); });

  // Every model of the sheet, hidden ones included: a change anywhere restarts the quiet period.
  std::vector<engine::rx::Observable<std::string>> streams;
  // The models are collected once, here, so one added to the player later is not watched until the
  // saver is enabled again.
  if (PlayerModel* player = _player.Get())
    for (ModelBase* model : player->GetObject().GetComponentsInChildren<ModelBase>(true))
      streams.push_back(model->PropertyObservable());
  _changes = engine::rx::Merge<std::string>(streams)
                 .Throttle(kQuietSeconds, Context().Scheduler())
                 .Subscribe([this](const std::string&) { SaveNow(); });
}

void SheetSaver::OnDisable() {
  _pause.Dispose();
  _quit.Dispose();
  _changes.Dispose();
}

}  // namespace brelvin
