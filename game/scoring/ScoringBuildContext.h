#pragma once

#include <nlohmann/json_fwd.hpp>

namespace engine {
class Object;
}

namespace brelvin {

class GameConfigurationModel;
class LocationsModel;
class PlayerModel;
class RoundaboutModel;
struct SheetLayout;

// What the score tracks are built from: the player's object (they go below it), the sheet models they follow,
// and the layout. The track builder sets the player's references to the score models it creates, and the
// roundabout track's score.
struct ScoringBuildContext {
  engine::Object& PlayerObject;
  PlayerModel& Player;
  GameConfigurationModel& Configuration;
  LocationsModel& Locations;
  RoundaboutModel& Roundabout;
  const SheetLayout& Layout;
  // assets/layout/scoring.json, parsed.
  const nlohmann::ordered_json& Scoring;
};

}  // namespace brelvin
