#pragma once

#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Platform;
}

namespace brelvin {

class PlayerModel;

// Keeps the player's sheet on disk: when the app goes to the background, when it quits, and once the sheet
// has been quiet for a while after a change, so that a crash or a killed app costs at most a few seconds of
// play. A sheet unchanged since the last save (or the load) is not written again. Sits on the player's
// object.
class SheetSaver : public engine::Component {
 public:
  static constexpr double kQuietSeconds = 2.0;

  SheetSaver(PlayerModel& player, engine::Platform& platform);

  // Saves at once. A failure is logged as an error and the game stays in memory; the previous file is kept.
  // While the sheet waits for its load, nothing is saved: the sheet in memory is not the player's game yet,
  // and writing it would replace the saved game with an empty sheet.
  void SaveNow();
  // The sheet is loaded by a step that comes after the saver is in place: saves wait for LoadDone.
  void WaitForLoad() { _loaded = false; }
  void LoadDone() { _loaded = true; }
  bool IsWaitingForLoad() const { return !_loaded; }
  // Saves written, and saves skipped because the file already held the sheet as it is.
  int SaveCount() const { return _saves; }
  int UnchangedCount() const { return _unchanged; }
  // The last save attempted failed (nothing was written since).
  bool LastSaveFailed() const { return _lastSaveFailed; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<PlayerModel> _player;
  engine::Platform* _platform;
  engine::rx::Subscription _pause;
  engine::rx::Subscription _quit;
  engine::rx::Subscription _changes;
  int _saves = 0;
  int _unchanged = 0;
  bool _lastSaveFailed = false;
  bool _loaded = true;
};

}  // namespace brelvin
