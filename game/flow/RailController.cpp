/*
 * Keeps a strip of house numbers, its two side choices and one house in step. Scroller pages,
 * arrow keys, the wheel and taps end in SetSelectedIndex or SelectNumber, which write the entry to
 * the house; Refresh then reads the house back to pick the highlighted mode. A press that changes
 * nothing is taken as a confirmation and sent through _closeSubject. The index, the pressed index
 * and the changed flag are shared by these paths, so SelectNumber has to run before ReleaseNumber.
 */
#include "game/flow/RailController.h"

#include "core/animation/Vector2PropertyAnimator.h"
#include "core/interaction/DelegateSelectorModel.h"
#include "core/interaction/PointerLocker.h"
#include "core/interaction/SelectorController.h"
#include "core/layout/ObjectExtensions.h"
#include "core/layout/TrackPosition.h"
#include "engine/AppContext.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollSnap.h"
#include "game/flow/RailItemController.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/MapConfigurationModel.h"
#include "game/sheet/TruckModel.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace brelvin {

namespace {

void SetAlpha(engine::CanvasGroup* group, float alpha) {
  if (group) group->SetAlpha(alpha);
}

engine::CanvasGroup* GroupOf(const engine::Ref<engine::Button>& button) {
  engine::Button* b = button.Get();
  return b ? b->GetObject().GetComponent<engine::CanvasGroup>() : nullptr;
}

// Switches the whole object the component sits on, not just the component.
void Show(engine::Component* component, bool shown) {
  if (component) component->GetObject().SetActive(shown);
}

}  // namespace

engine::ScrollSnap* RailController::Scroller() const {
  return _scroller.Get();
}

void RailController::SetScroller(engine::ScrollSnap* scroller) {
  // The callbacks capture this rail, so those on the previous scroller are dropped before the new
  // one is stored; null leaves the rail unwired.
  _scrollerSubs.Dispose();
  _scroller = scroller;
  if (!scroller) return;
  _scrollerSubs.Add(
      scroller->OnSelectionChangeStarted().Subscribe([this](const int&) { StartSelectionChanged(); }));
  _scrollerSubs.Add(scroller->OnPageChanged().Subscribe([this](const int& page) { SetSelectedIndex(page); }));
  _scrollerSubs.Add(
      scroller->OnSelectionChangeEnded().Subscribe([this](const int& page) { StopSelectionChanged(page); }));
}

GameConfigurationModel* RailController::GameConfiguration() const {
  return _gameConfiguration.Get();
}

void RailController::SetGameConfiguration(GameConfigurationModel* configuration) {
  _gameConfiguration = configuration;
  // The map type decides which selectors appear, and they are set up only in a full refresh.
  // Without a house there is nothing to draw yet.
  if (Model()) Refresh(true);
}

void RailController::SetItems(std::vector<HouseNumber> items, int startIndex) {
  _items = std::move(items);
  // The start index is stored unchecked and may be -1; the methods that look up an entry test it
  // against the strip first.
  _selectedIndex = startIndex;
  _selectedItem.reset();
  engine::Object* content = ScrollContent.Get();
  if (content) {
    auto children = ObjectExtensions::GenerateChildren(*content, static_cast<int>(_items.size()), kItemName,
                                                       kItemTemplate);
    for (std::size_t i = 0; i < children.size() && i < _items.size(); ++i)
      if (auto* item = children[i]->GetComponent<RailItemController>()) {
        item->Content = _items[i].ToString();
        item->ShowBis = _items[i].IsBis;
        item->ShowPenaltyFree = _items[i].IsPenaltyFree;
        item->Value = _items[i];
        item->Draw();
      }
  }
  // The strip opens on its start entry; an empty strip has none to open on.
  if (engine::ScrollSnap* scroller = _scroller.Get(); scroller && startIndex >= 0)
    scroller->SetStartingPage(startIndex);
}

void RailController::SetSelectedIndex(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= _items.size()) return;
  _selectedIndex = index;
  SetSelectedItem(_items[static_cast<std::size_t>(index)]);
}

void RailController::SetSelectedItem(const HouseNumber& value) {
  // The choice is remembered even when there is no house to write it to.
  _selectedItem = value;
  LocationModel* house = Model();
  if (!house) return;
  house->SetStreetNumber(value.Number);
  house->SetIsBis(value.IsBis);
  house->SetBisPenaltyFree(value.IsPenaltyFree);
}

void RailController::SelectNumber() {
  _selectedNumberChanged = false;
  // Remembered so that the release can tell whether the strip moved in between. It is set before
  // the early returns, so a press on an empty strip stores -1.
  _selectedIndexOnPress = _selectedIndex;
  if (_selectedIndex < 0 || static_cast<std::size_t>(_selectedIndex) >= _items.size()) return;
  LocationModel* house = Model();
  if (!house) return;
  const HouseNumber& entry = _items[static_cast<std::size_t>(_selectedIndex)];
  // The penalty-free mark counts as a change too: a tap that turns the house into the entry it shows is a
  // choice, not a confirmation.
  _selectedNumberChanged = house->StreetNumber() != entry.Number || house->IsBis() != entry.IsBis ||
                           house->BisPenaltyFree() != entry.IsPenaltyFree || house->IsRoundabout();
  // The comparison above has to come before these writes, or the house would always equal the
  // entry and each press would look like a confirmation.
  house->SetStreetNumber(entry.Number);
  house->SetIsBis(entry.IsBis);
  house->SetBisPenaltyFree(entry.IsPenaltyFree);
  house->SetIsRoundabout(false);
  _selectedItem = entry;
}

void RailController::ReleaseNumber() {
  // Worked out before the pressed index is cleared below. Pressed at 4 and released at 4 with the
  // house unchanged, the rail closes; released at 5, it stays open. The index test keeps an empty
  // strip, where both are -1, from closing it.
  const bool confirm =
      !_selectedNumberChanged && _selectedIndex == _selectedIndexOnPress && _selectedIndex >= 0;
  // A later release (the framework reports some twice) must not read this press again.
  _selectedIndexOnPress = -2;
  UnlockPointer();
  if (confirm) _closeSubject.OnNext(engine::rx::Unit{});
}

void RailController::CancelNumberPress() {
  // -2 matches neither an entry nor the -1 of no selection, so a release that still arrives
  // confirms nothing.
  _selectedIndexOnPress = -2;
  UnlockPointer();
}

void RailController::SelectEmpty() {
  UnlockPointer();
  LocationModel* house = Model();
  if (!house) return;
  // The first press clears the house and leaves the rail open; a press on a house that is already
  // empty confirms and closes.
  if (house->HasStreetNumber() || house->IsRoundabout()) {
    house->SetStreetNumber(-1);
    house->SetIsBis(false);
    house->SetBisPenaltyFree(false);
    house->SetIsRoundabout(false);
  } else {
    _closeSubject.OnNext(engine::rx::Unit{});
  }
}

void RailController::SelectRoundabout() {
  UnlockPointer();
  LocationModel* house = Model();
  if (!house) return;
  // The pointer is already unlocked by now, so a refused roundabout changes nothing else.
  if (!house->CanSelectRoundabout()) return;
  // A roundabout replaces a number, so the number and its bis marks are cleared with it; only a
  // press on a house that is already a plain roundabout closes the rail.
  if (house->HasStreetNumber() || !house->IsRoundabout()) {
    house->SetStreetNumber(-1);
    house->SetIsBis(false);
    house->SetBisPenaltyFree(false);
    house->SetIsRoundabout(true);
  } else {
    _closeSubject.OnNext(engine::rx::Unit{});
  }
}

void RailController::StartSelectionChanged() {
  _holdsLock = true;
  PointerLocker::Instance(Context()).Lock();
}

void RailController::StopSelectionChanged(int /*index*/) {
  UnlockPointer();
}

void RailController::UnlockPointer() {
  _holdsLock = false;
  PointerLocker::Instance(Context()).Unlock();
}

void RailController::Step(int direction) {
  engine::ScrollSnap* scroller = _scroller.Get();
  if (!scroller || _items.empty() || scroller->IsDragging()) return;
  // With nothing selected the strip is entered from the side opposite the move: of 10 entries, a
  // step right goes from -1 to 0 and a step left from 10 to 9.
  const int from =
      _selectedIndex < 0 ? (direction > 0 ? -1 : static_cast<int>(_items.size())) : _selectedIndex;
  // Several wheel notches may overshoot, so from entry 8 of 10 a step of 5 stops at 9. At either
  // end the target equals the selection and the step does nothing.
  const int to = std::clamp(from + direction, 0, static_cast<int>(_items.size()) - 1);
  if (to == _selectedIndex) return;
  scroller->GoToPage(to, true);
  // GoToPage reports the page only when it differs from the scroller's; an empty house opened on the
  // scroller's page still takes it.
  if (_selectedIndex != to) SetSelectedIndex(to);
}

void RailController::GoToEntryAt(engine::Vec2 screen) {
  engine::Object* content = ScrollContent.Get();
  engine::ScrollSnap* scroller = _scroller.Get();
  if (!content || !scroller) return;
  int i = 0;
  for (const auto& child : content->Children()) {
    // Hidden children and those being destroyed are not counted, so that i stays in line with the
    // entries of _items.
    if (!child->ActiveSelf() || child->IsDestroying()) continue;
    if (child->Rect().WorldRect().Contains(screen)) {
      if (i != _selectedIndex) {
        scroller->GoToPage(i, true);
        // Selects the entry directly instead of waiting for the scroller to report the page; a
        // report of the same page writes the same entry again.
        SetSelectedIndex(i);
      }
      return;
    }
    ++i;
  }
}

void RailController::SetExtrasAbove(bool above) {
  _extrasAbove = above;
  LayOutExtras();
}

// The shown selectors side by side, centred, on the chosen side of the strip.
void RailController::LayOutExtras() {
  engine::Object* extras = Extras.Get();
  if (!extras) return;
  const float panelHeight = Rect().SizeDelta().y;
  float total = 0;
  std::vector<engine::Object*> shown;
  for (const auto& child : extras->Children())
    if (child->ActiveSelf() && !child->IsDestroying()) {
      shown.push_back(child.get());
      total += child->Rect().SizeDelta().x;
    }
  constexpr float kGap = 8;
  // The gap count needs the empty case apart, because size() - 1 is unsigned and would wrap.
  total += kGap * static_cast<float>(shown.empty() ? 0 : shown.size() - 1);
  // Selectors 100 and 60 wide with a gap of 8 total 168: x starts at -84 and their centres land at
  // -34 and 54.
  float x = -total / 2;
  float tallest = 0;
  for (engine::Object* o : shown) tallest = std::max(tallest, o->Rect().SizeDelta().y);
  // What the selectors add beyond the strip is kept on screen with it.
  if (auto* tracker = GetComponent<TrackPosition>()) {
    const float far = shown.empty() ? 0 : kGap / 2 + tallest;
    // Repositioning is asked for only when the needed room has changed.
    if (tracker->FarSide != far) {
      tracker->FarSide = far;
      tracker->Reposition();
    }
  }
  for (engine::Object* o : shown) {
    const engine::Vec2 size = o->Rect().SizeDelta();
    // For a panel 96 high and a selector 40 high this is 48 + 4 + 20 = 72, or -72 below. The
    // selector then reaches 44 past the strip, the same amount given to FarSide.
    const float y = (panelHeight / 2 + kGap / 2 + size.y / 2) * (_extrasAbove ? 1 : -1);
    o->Rect().SetAnchoredPosition({x + size.x / 2, y});
    x += size.x + kGap;
  }
}

void RailController::Update(float /*dt*/) {
  const engine::Input& input = Context().Input();
  if (input.GetKeyDown(engine::Key::Left)) Step(-1);
  if (input.GetKeyDown(engine::Key::Right)) Step(1);
  // A notch towards the player (or to the right) is the next entry, as on a list scrolled down.
  const engine::Vec2 wheel = input.ScrollDelta();
  // Scroll y of -1 gives +1, and amounts under half a notch round to 0 and are dropped.
  const int notches = static_cast<int>(std::lround(wheel.x - wheel.y));
  if (notches != 0) Step(notches);
}

void RailController::Refresh(bool setup) {
  LocationModel* house = Model();
  if (!house) return;
  const bool animate = !setup;
  // The number is tested first, so it wins over a roundabout mark. The first drawing jumps to its
  // mode; later changes are animated.
  if (house->HasStreetNumber())
    ApplyMode(Mode::Number, animate);
  else if (house->IsRoundabout())
    ApplyMode(Mode::Roundabout, animate);
  else
    ApplyMode(Mode::Empty, animate);
  if (setup) RefreshSelectors();
  const bool canRoundabout = house->CanSelectRoundabout();
  if (engine::Button* roundabout = RoundaboutButton.Get()) roundabout->SetInteractable(canRoundabout);
  if (engine::Object* forbidden = ForbiddenRoundabout.Get()) forbidden->SetActive(!canRoundabout);
}

void RailController::ApplyMode(Mode mode, bool animate) {
  SetAlpha(GroupOf(EmptyButton), mode == Mode::Empty ? 1.0f : kGrayedOutOpacity);
  SetAlpha(StripGroup.Get(), mode == Mode::Number ? 1.0f : kGrayedOutOpacity);
  SetAlpha(GroupOf(RoundaboutButton), mode == Mode::Roundabout ? 1.0f : kGrayedOutOpacity);
  engine::Vec2 size = kChoiceOutlineSize, position{0, 0};
  if (mode == Mode::Number)
    size = kNumberOutlineSize;
  else
    position = {mode == Mode::Roundabout ? kChoiceOffset : -kChoiceOffset, 0};
  engine::Object* outline = OutlineSelector.Get();
  if (!outline) return;
  auto animators = outline->GetComponents<Vector2PropertyAnimator>();
  // The animators are told apart only by their order on the outline object: the first takes the
  // size, the second the position. Swapping them in the template would swap the two.
  if (animators.size() > 0) animators[0]->SetTo(size, animate);
  if (animators.size() > 1) animators[1]->SetTo(position, animate);
}

// The selectors get their models when the rail is drawn in full; a change of the house only redraws them.
void RailController::RefreshSelectors() {
  LocationModel* house = Model();
  if (!house) return;
  // A tap on a selector's chosen option confirms it, as a tap on the shown number does: the rail closes.
  _selectorSubs.Dispose();
  // The old subscriptions are gone by now, so a second full refresh does not make one tap ask to
  // close twice.
  for (const auto* ref : {&PoolSelector, &TruckSelector, &TrickOrTreat})
    if (SelectorController* selector = ref->Get())
      _selectorSubs.Add(selector->CloseRequest().Subscribe(
          [this](const engine::rx::Unit&) { _closeSubject.OnNext(engine::rx::Unit{}); }));
  if (SelectorController* pool = PoolSelector.Get()) {
    Show(pool, house->HasPool());
    // The return for a missing configuration skips the layout at the end, so the pool selector is
    // placed here already.
    LayOutExtras();
    if (house->HasPool()) {
      // The model's two functions may outlast the house, so they hold a reference they can test:
      // with the house gone the value reads 0 and writes are ignored.
      engine::Ref<LocationModel> target(house);
      pool->SetModel(std::make_shared<DelegateSelectorModel>(
          [target] { return target && target->IsPoolValid() ? 1 : 0; },
          [target](std::int32_t value) {
            if (target) target->SetIsPoolValid(value == 1);
          }));
    }
  }
  GameConfigurationModel* configuration = GameConfiguration();
  if (!configuration) return;
  const MapConfigurationModel* map = configuration->SelectedMap();
  // Without a selected map the type falls back to Standard, which hides both the truck and the
  // trick-or-treat selectors.
  const MapType type = map ? map->Type() : MapType::Standard;
  if (SelectorController* truck = TruckSelector.Get()) {
    TruckModel* model = house->Parent() ? house->Parent()->Truck.Get() : nullptr;
    const bool shown = type == MapType::IceCreamTruck && model && model->CanSwitchDirection();
    Show(truck, shown);
    if (shown) truck->SetModel(model);
  }
  if (SelectorController* trick = TrickOrTreat.Get()) {
    const bool shown = type == MapType::Halloween && house->HasTrickOrTreat();
    Show(trick, shown);
    if (shown) trick->SetModel(house);
  }
  LayOutExtras();
}

void RailController::OnDestroy() {
  // These callbacks capture this rail and must be gone before it is.
  _scrollerSubs.Dispose();
  _selectorSubs.Dispose();
  // A rail that goes mid-drag must not leave the sheet locked.
  UnlockPointer();
  ControllerBase<LocationModel>::OnDestroy();
}

}  // namespace brelvin
