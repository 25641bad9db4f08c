#pragma once

#include "engine/scene/Math.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

namespace engine {
class Object;
}

namespace brelvin {

class GameConfigurationModel;
class LandscaperModel;
class LocationRowController;
class TruckController;
class PlansCardController;
class PlansModel;
class PlayerModel;

// assets/layout/scoresheet.json, read.
struct ScoreSheetLayout {
  std::string PlansObject;
  engine::Vec2 CardSize{200, 260};
  // Where the small stack sits, from the map's left edge at mid height.
  engine::Vec2 StackOffset{0, 0};
  std::string CardSprite;
  float MoveSeconds = 0.3f;
  float PointsY = -92;
  float PointsFontSize = 30;
  std::string MarkerSprite;
  float MarkerSize = 56;
  float EstatesY = 40;
  float EstatesScale = 0.42f;
  float EstatesSpacing = 10;

  float ParkValueOffset = 26;
  engine::Vec2 ParkValueSize{40, 28};
  float ParkValueFontSize = 20;

  engine::Vec2 CountSize{40, 20};
  float CountFontSize = 14;
  float CountGap = 4;
  // Beside the ladder's heading rather than over it.
  float CountOffsetX = 16;
  std::string BulletSprite;
  float BulletSize = 12;

  // The "variants" member, read by BuildVariantViews.
  std::shared_ptr<const nlohmann::ordered_json> Variants;
};

// Reads scoresheet.json from `dir` (assets/layout). Throws SheetLayoutError naming the file and the member.
ScoreSheetLayout LoadScoreSheetLayout(const std::filesystem::path& dir);

// The stack of plan cards over `map`, one card view per plan of `plans`, stacked small at the map's left
// edge; drawn over what `map` holds already. Registers the score views' templates with the app's resources.
PlansCardController& BuildPlanStack(engine::Object& map, PlansModel& plans, const ScoreSheetLayout& layout);

// Draws the ticks and the value of one street's park track on `track`, whose slots sit `slotStep` apart and
// centred on it (the provisional park of the landscaper step included).
void AttachParkViews(engine::Object& track, LandscaperModel& model, float slotStep,
                     const ScoreSheetLayout& layout);

// Adds to the real-estate board, whose box views are named after the sheet's boxes, the view of each box
// (tick, provisional tick, bullet on the zombie map) and, above each ladder, the estate size's button with
// the number of its estates. Throws SheetLayoutError when a box of the sheet has no view on the board.
void AttachRealEstateViews(engine::Object& board, PlayerModel& player, GameConfigurationModel& configuration,
                           const ScoreSheetLayout& layout);

// The ice-cream truck of one street, drawn on the street's view: one view per driving direction, each waiting
// at its end of the street (`waiting` x for forward, `waitingReverse` for reverse) until the truck drives
// its way. Shown on the ice-cream map only. Returns the two views, forward first.
std::pair<TruckController*, TruckController*> AttachTruckViews(LocationRowController& street,
                                                               GameConfigurationModel& configuration,
                                                               float waiting, float waitingReverse, float y);

// The views of the map variants on `map`, each group where its map prints it and shown on that map only: the
// egg bands, the bunker capacity, the bullets, the zombie paths, the cream cones, the trick bonuses and the
// treats scores. Returns the group holder (always active: it keeps the groups' map switches). Throws
// SheetLayoutError for a malformed "variants" member.
engine::Object& BuildVariantViews(engine::Object& map, PlayerModel& player,
                                  GameConfigurationModel& configuration, const ScoreSheetLayout& layout);

}  // namespace brelvin
