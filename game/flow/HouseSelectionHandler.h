#pragma once

#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionHandlerBase.h"
#include "engine/scene/Ref.h"
#include "game/flow/HouseNumber.h"

#include <utility>
#include <vector>

namespace brelvin {

class GameConfigurationModel;
class HouseController;
class LocationModel;
class PlayerModel;
class RailController;

// A press on a house of the free sheet: an allowed house opens its number rail next to it (mirrored below
// it in the upper part of the screen), offering the numbers that fit between the street's numbered
// neighbours, the bis copies of a neighbour right next to it, and always the number the house holds.
class HouseSelectionHandler : public SelectionHandlerBase<SelectableItem> {
 public:
  static constexpr const char* kPanelTemplate = "HouseNumberSelectorPanel";
  static constexpr float kLimitScreenRatio = 0.65f;
  // The gap the rail keeps from a house that gives it no anchor, in the rail's units.
  static constexpr float kRailGap = 6;

  // What the rail offers and the entry it opens on (-1 for an empty strip).
  struct RailEntries {
    std::vector<HouseNumber> Items;
    int StartIndex = -1;
  };

  HouseSelectionHandler(ISelectionGameStep& gameStep, HouseController& house, PlayerModel* localPlayer,
                        GameConfigurationModel* gameConfiguration);

  HouseController* House() const { return _house.Get(); }
  // The rail this handler has open, if any.
  RailController* OpenRail() const { return _rail.Get(); }

  bool CanSelect() const override;

  // The nearest numbered houses on each side, each walk ending at the street's end or at a roundabout.
  static std::pair<LocationModel*, LocationModel*> GetMinMaxRange(const LocationModel& house);
  // The entries for `house` with `bisBonusCount` penalty-free bis still to be spent on the sheet.
  static RailEntries ComputeEntries(const LocationModel& house, int bisBonusCount);
  // The penalty-free bis the rail of `house` may offer: the sheet's unspent ones, and the house's own if it
  // holds one (it was counted as spent on the very entry the rail must show).
  int BisBonusFor(const LocationModel& house) const;

  // Builds the rail for `house` under the map's selector panel and fills it; inactive until the caller
  // shows it.
  RailController& BuildNumberSelectorPanel(HouseController& house);

 protected:
  void OnItemSelected() override;
  virtual void OnHouseSelected(HouseController& house);
  void OnReset() override;

 private:
  engine::Ref<HouseController> _house;
  engine::Ref<PlayerModel> _localPlayer;
  engine::Ref<GameConfigurationModel> _gameConfiguration;
  engine::Ref<RailController> _rail;
};

}  // namespace brelvin
