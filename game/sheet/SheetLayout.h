#pragma once

#include "engine/scene/Math.h"
#include "game/sheet/MapType.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace brelvin {

// The sheet's layout data as read from assets/layout/: which houses each street has and what is printed on
// them, the map descriptions, the roundabout boxes, the zombie paths, and the object names that make the
// persistent ids. Rules read these numbers; none is written in code.
struct SheetLayout {
  struct House {
    std::string ObjectName;
    bool HasPool = false;
    std::int32_t TotalEggCount = 0;
    bool HasBunker = false;
    std::int32_t IceCreamScoopCount = 0;
    bool HasTrickOrTreat = false;
  };
  struct Street {
    std::string ObjectName;
    std::string TruckObjectName;
    bool TruckCanSwitchDirection = false;
    std::vector<House> Houses;
  };
  struct Map {
    std::string ObjectName;
    std::string Name;
    MapType Type = MapType::Standard;
    std::string MapPath;
    bool HasEggScore = false;
    bool HasDoomsdayScore = false;
    std::vector<engine::Vec2> LandscaperPositions;
    engine::Vec2 CityTitlePosition;
    float CityTitleOrientation = 0;
    engine::Color BgColor;
  };
  struct Box {
    std::string ObjectName;
    std::int32_t Value = 0;
    bool IsLocked = false;
    bool ResetValue = false;
    bool MustPersist = true;
  };
  struct HouseRef {
    std::int32_t Row = 0;
    std::int32_t Index = 0;
  };
  struct ZombiePath {
    std::string ObjectName;
    std::vector<HouseRef> Houses;  // in the order the zombies reach them
  };

  std::string PlayerObjectName = "Player";
  std::string ConfigurationObjectName = "GameConfiguration";
  std::string GameObjectName = "Game";
  std::string LocationsObjectName = "Locations";
  std::string RoundaboutsObjectName = "Roundabouts";
  std::vector<Map> Maps;        // in MapType order
  std::vector<Street> Streets;  // top to bottom
  std::vector<Box> RoundaboutBoxes;
  std::vector<ZombiePath> ZombiePaths;

  // The parsed layout files, for the parts that read more than the above (the score tracks read
  // scoring.json).
  std::shared_ptr<const nlohmann::ordered_json> Sheet;
  std::shared_ptr<const nlohmann::ordered_json> Scoring;
};

}  // namespace brelvin
