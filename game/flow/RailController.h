#pragma once

#include "core/interaction/ControllerBase.h"
#include "core/interaction/IActionPanelController.h"
#include "engine/rx/Rx.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "game/flow/HouseNumber.h"
#include "game/sheet/LocationModel.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {
class Button;
class CanvasGroup;
class ScrollSnap;
}  // namespace engine

namespace brelvin {

class GameConfigurationModel;
class SelectorController;

// The number rail of one house: a snapping strip of the numbers that fit there, with a choice that empties
// the house and one that draws a roundabout, and (where the house or map has them) the pool, truck and
// trick-or-treat selectors. The centred entry is written into the house at once; there is nothing to
// validate. A tap on the number already shown confirms it and asks to close.
//
// While the strip moves the pointer is locked, so that no other sheet element is selected during a drag; the
// lock is released when the strip stops, at any release on it, by the empty and roundabout choices, and when
// the rail goes.
class RailController : public ControllerBase<LocationModel>, public IActionPanelController {
 public:
  static constexpr float kGrayedOutOpacity = 0.5f;
  static constexpr const char* kItemTemplate = "Prefabs/NumberRailItem";
  static constexpr const char* kItemName = "Rail item";

  // The outline's places: the strip in the middle, the empty choice on its left, the roundabout on its
  // right.
  static constexpr engine::Vec2 kNumberOutlineSize{200, 65};
  static constexpr engine::Vec2 kChoiceOutlineSize{65, 65};
  static constexpr float kChoiceOffset = 140;
  // The rail's template is drawn at this scale of its own units, phone-sized next to a house, and this high
  // in them.
  static constexpr float kTemplateScale = 0.75f;
  static constexpr float kTemplateHeight = 96;

  // Layout data.
  engine::Ref<engine::Object> ScrollContent;
  engine::Ref<engine::Object> OutlineSelector;
  engine::Ref<engine::Object> PoolToggleButton;  // part of the template; the pool selector does its job
  engine::Ref<engine::Button> EmptyButton;
  engine::Ref<engine::Button> RoundaboutButton;
  engine::Ref<engine::Object> ForbiddenRoundabout;
  engine::Ref<SelectorController> TruckSelector;
  engine::Ref<SelectorController> TrickOrTreat;
  engine::Ref<SelectorController> PoolSelector;
  // The opacity group of the strip, greyed out with the choices that are not current.
  engine::Ref<engine::CanvasGroup> StripGroup;

  // Where the pool, truck and trick-or-treat selectors go: above the strip, or below it when the rail opens
  // below its house (they must never cover the house).
  engine::Ref<engine::Object> Extras;
  void SetExtrasAbove(bool above);

  engine::ScrollSnap* Scroller() const;
  // Wires the scroller's drag start, page changes and drag end to this rail.
  void SetScroller(engine::ScrollSnap* scroller);

  GameConfigurationModel* GameConfiguration() const;
  void SetGameConfiguration(GameConfigurationModel* configuration);

  engine::rx::Observable<engine::rx::Unit> CloseRequest() const override { return _closeSubject; }
  engine::Object& PanelObject() const override { return GetObject(); }

  // Offers `items` with entry `startIndex` centred (-1: none, for an empty strip). The house is not touched.
  void SetItems(std::vector<HouseNumber> items, int startIndex);
  const std::vector<HouseNumber>& Items() const { return _items; }
  int SelectedIndex() const { return _selectedIndex; }
  const std::optional<HouseNumber>& SelectedItem() const { return _selectedItem; }

  // The scroller centred entry `index`: it goes into the house. An index outside the strip is ignored.
  void SetSelectedIndex(int index);
  void SetSelectedItem(const HouseNumber& value);
  // A press on the strip writes the centred entry; the release after it closes the rail when that press
  // changed nothing and the strip did not move.
  void SelectNumber();
  void ReleaseNumber();
  // The press on the strip was cut (the pointer lost, the app sent to the background): it frees the
  // pointer and confirms nothing.
  void CancelNumberPress();
  void SelectEmpty();
  void SelectRoundabout();
  void StartSelectionChanged();
  void StopSelectionChanged(int index);
  // A tap at `screen` on an entry beside the middle brings that entry to the middle (and into the house).
  void GoToEntryAt(engine::Vec2 screen);
  // Moves the strip one entry left (-1) or right (+1), as the arrow keys do while the rail is open.
  void Step(int direction);

 protected:
  void Refresh(bool setup) override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  enum class Mode { Empty, Number, Roundabout };
  void ApplyMode(Mode mode, bool animate);
  void RefreshSelectors();
  void UnlockPointer();
  void LayOutExtras();

  engine::rx::Subject<engine::rx::Unit> _closeSubject;
  std::vector<HouseNumber> _items;
  int _selectedIndex = -1;
  int _selectedIndexOnPress = -1;
  bool _selectedNumberChanged = false;
  bool _holdsLock = false;
  bool _extrasAbove = true;
  std::optional<HouseNumber> _selectedItem;
  engine::Ref<engine::ScrollSnap> _scroller;
  engine::Ref<GameConfigurationModel> _gameConfiguration;
  engine::rx::CompositeSubscription _scrollerSubs;
  engine::rx::CompositeSubscription _selectorSubs;
};

}  // namespace brelvin
