#pragma once

#include "core/models/CheckableModelArray.h"
#include "core/models/ModelBase.h"
#include "game/sheet/IScoreHolder.h"

namespace brelvin {

class GameConfigurationModel;
class SingleScoreModel;

// The doomsday bunker boxes: every ticked box is worth its printed value, whatever the order of ticking. The
// score follows every change of a box at once and counts only on maps that score bunkers.
class BunkerScoreModel : public ModelBase, public IScoreHolder {
 public:
  // Layout data.
  engine::Ref<GameConfigurationModel> Configuration;
  engine::Ref<SingleScoreModel> Score;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override {
    return {{"Configuration", Configuration}, {"Score", Score}};
  }
  CheckableModelArray BunkerChecks;

  void ComputeScore() override;

 protected:
  void OnValidate() override;

 private:
  void FollowConfiguration();
  engine::rx::Subscription _sub;
  engine::rx::Subscription _configurationChanged;
};

}  // namespace brelvin
