#pragma once

#include "core/models/ModelBase.h"
#include "engine/scene/Math.h"
#include "game/sheet/MapType.h"

#include <string>
#include <vector>

namespace brelvin {

// The description of one map variant. Everything here is layout data, read by the views and the rules that
// differ by map; only the two score flags and the type announce their changes.
class MapConfigurationModel : public ModelBase {
 public:
  std::string Name;
  // The background picture, loaded from "Sprites/" followed by this name.
  std::string MapPath;
  // Where the park-track markers sit on this map's background, one per street.
  std::vector<engine::Vec2> LandscaperPositions;
  engine::Vec2 CityTitlePosition;
  float CityTitleOrientation = 0;  // degrees
  engine::Color BgColor;

  bool HasEggScore() const { return _hasEggScore; }
  void SetHasEggScore(bool value) { SetProperty(_hasEggScore, value, "HasEggScore"); }
  bool HasDoomsdayScore() const { return _hasDoomsdayScore; }
  void SetHasDoomsdayScore(bool value) { SetProperty(_hasDoomsdayScore, value, "HasDoomsdayScore"); }
  MapType Type() const { return _type; }
  void SetType(MapType value) { SetProperty(_type, value, "Type"); }

 private:
  bool _hasEggScore = false;
  bool _hasDoomsdayScore = false;
  MapType _type = MapType::Standard;
};

}  // namespace brelvin
