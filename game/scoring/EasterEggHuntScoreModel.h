#pragma once

#include "core/models/ModelBase.h"
#include "game/sheet/IScoreHolder.h"

#include <cstdint>
#include <vector>

namespace brelvin {

class GameConfigurationModel;
class LocationsModel;
class SingleScoreModel;

// The egg hunt: the eggs the houses' numbers let them keep, scored by bands. The score counts in the total
// only on maps that score eggs.
class EasterEggHuntScoreModel : public ModelBase, public IScoreHolder {
 public:
  // One band of egg counts: from Min eggs up (inclusive) it is worth Points.
  struct Band {
    std::int32_t Min = 0;
    std::int32_t Points = 0;
  };

  // Layout data.
  engine::Ref<GameConfigurationModel> Configuration;
  engine::Ref<SingleScoreModel> Score;
  engine::Ref<LocationsModel> Locations;
  // The links above, checked once when the sheet is built.
  std::vector<ModelLink> Links() const override {
    return {{"Configuration", Configuration}, {"Score", Score}, {"Locations", Locations}};
  }
  // Ascending by Min; below the first band the eggs are worth 0.
  std::vector<Band> Bands{{6, 5}, {10, 10}, {14, 20}, {18, 35}};

  void ComputeScore() override;
  std::int32_t CollectedEggCount() const { return _collectedEggCount; }
  std::int32_t PointsFor(std::int32_t eggs) const;

 protected:
  // Follows the selected map: the score is active exactly when the map scores eggs (also right away).
  void OnValidate() override;

 private:
  void FollowConfiguration();
  std::int32_t _collectedEggCount = 0;
  engine::rx::Subscription _configurationChanged;
};

}  // namespace brelvin
