#include "game/flow/HouseSelectionHandler.h"

#include "core/interaction/PointerLocker.h"
#include "core/layout/TrackPosition.h"
#include "engine/scene/Object.h"
#include "game/flow/RailController.h"
#include "game/scoring/TricksBonusesModel.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/GameConfigurationModel.h"
#include "game/sheet/HouseController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/PlayerModel.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace brelvin {

namespace {

SelectableItem& SelectableOf(HouseController& house) {
  SelectableItem* item = house.Selectable.Get();
  if (!item) throw std::logic_error("a house view without its selectable item");
  return *item;
}

LocationModel* ModelOf(const HouseController* house) {
  if (!house) return nullptr;
  LocationController* view = house->Location.Get();
  return view ? view->Model() : nullptr;
}

// Walks from `house` by `step` to the first numbered house; a roundabout or the street's end gives none.
LocationModel* NearestNumbered(const LocationModel& house, int step) {
  const LocationRowModel* street = house.Parent();
  if (!street) return nullptr;
  for (int i = house.Index() + step;; i += step) {
    LocationModel* other = street->GetLocation(i);
    if (!other || other->IsRoundabout()) return nullptr;
    if (other->HasStreetNumber()) return other;
  }
}

bool FenceSet(const FenceModel* fence) {
  return fence && fence->IsSet();
}

}  // namespace

HouseSelectionHandler::HouseSelectionHandler(ISelectionGameStep& gameStep, HouseController& house,
                                             PlayerModel* localPlayer,
                                             GameConfigurationModel* gameConfiguration)
    : SelectionHandlerBase(gameStep, SelectableOf(house), gameStep.MapSelectionIndicator(),
                           gameStep.MapSelectorPanel()),
      _house(house),
      _localPlayer(localPlayer),
      _gameConfiguration(gameConfiguration) {}

bool HouseSelectionHandler::CanSelect() const {
  const SelectableItem* item = Selectable();
  return item && !PointerLocker::Instance(item->Context()).IsLocked();
}

void HouseSelectionHandler::OnItemSelected() {
  HouseController* house = House();
  LocationModel* model = ModelOf(house);
  if (model && model->IsAllowed()) OnHouseSelected(*house);
}

void HouseSelectionHandler::OnHouseSelected(HouseController& house) {
  RailController& rail = BuildNumberSelectorPanel(house);
  rail.GetObject().SetActive(true);
}

void HouseSelectionHandler::OnReset() {
  _rail = nullptr;
}

std::pair<LocationModel*, LocationModel*> HouseSelectionHandler::GetMinMaxRange(const LocationModel& house) {
  return {NearestNumbered(house, -1), NearestNumbered(house, +1)};
}

int HouseSelectionHandler::BisBonusFor(const LocationModel& house) const {
  int bonus = 0;
  if (PlayerModel* player = _localPlayer.Get()) bonus = player->TricksBonuses->GetBisBonusCount();
  if (house.HasStreetNumber() && house.IsBis() && house.BisPenaltyFree()) ++bonus;
  return bonus;
}

HouseSelectionHandler::RailEntries HouseSelectionHandler::ComputeEntries(const LocationModel& house,
                                                                         int bisBonusCount) {
  RailEntries out;
  std::vector<HouseNumber>& items = out.Items;
  // The house's own marks as they are: a penalty-free bis is found as the penalty-free entry it is.
  std::optional<HouseNumber> current;
  if (house.HasStreetNumber())
    current = HouseNumber(house.StreetNumber(), house.IsBis(), house.BisPenaltyFree());

  int bonus = bisBonusCount;
  const auto [previous, next] = GetMinMaxRange(house);
  const int low = previous ? previous->StreetNumber() : 0;
  const int high = next ? next->StreetNumber() : LocationModel::HighestStreetNumber;
  const int h = house.Index();

  const bool leftBis = previous && previous->Index() == h - 1 && !FenceSet(previous->Fence());
  if (leftBis || (!previous && low != high)) items.emplace_back(low, leftBis, false);
  if (leftBis && bonus >= 1) {
    items.emplace_back(low, true, true);
    --bonus;
  }
  for (int k = low + 1; k < high; ++k) items.emplace_back(k, false, false);
  const bool rightBis = next && next->Index() == h + 1 && !FenceSet(house.Fence());
  if (rightBis || (!next && low != high)) items.emplace_back(high, rightBis, false);
  if (rightBis && bonus >= 1) items.emplace_back(high, true, true);

  int index = -1;
  if (current) {
    const auto found = std::find(items.begin(), items.end(), *current);
    if (found != items.end()) {
      index = static_cast<int>(found - items.begin());
    } else {
      // The present number is always offered, in its place by order, even when it no longer fits; past the
      // last entry it goes last.
      const auto at =
          std::find_if(items.begin(), items.end(), [&](const HouseNumber& e) { return !(e < *current); });
      index = static_cast<int>(at - items.begin());
      items.insert(at, *current);
    }
  } else if (!items.empty()) {
    // Where the house stands between its neighbours suggests a number; the strip opens there, never on 0 when
    // another entry follows and never above 15 unless nothing is below.
    const LocationRowModel* street = house.Parent();
    const int p = previous ? previous->Index() : 0;
    const int n = next ? next->Index() : (street ? static_cast<int>(street->Locations.Count()) : h + 1);
    const int count = static_cast<int>(items.size());
    const float ratio = n > p ? static_cast<float>(h - p) / static_cast<float>(n - p) : 0.0f;
    index = std::clamp(static_cast<int>(std::floor(ratio * static_cast<float>(count))), 0, count - 1);
    if (items[static_cast<std::size_t>(index)].Number == 0 && index + 1 < count) ++index;
    while (index > 0 && items[static_cast<std::size_t>(index)].Number > 15) --index;
  }
  out.StartIndex = index;
  return out;
}

RailController& HouseSelectionHandler::BuildNumberSelectorPanel(HouseController& house) {
  LocationModel* model = ModelOf(&house);
  if (!model) throw std::logic_error("a house view without its house");
  SelectableItem& item = SelectableOf(house);
  engine::Object* parent = GameStep().MapSelectorPanel();
  engine::RectTransform* panelRect = item.SelectionPanelRect();
  RailController* built = nullptr;
  if (panelRect && panelRect == item.SelectionIndicatorRect()) {
    // A house laid out without an anchor of its own for panels: the rail stands just above it (below it in
    // the upper part of the screen), never on the number it writes.
    const float houseScale = std::abs(panelRect->LossyScale().y);
    const float railScale =
        (parent ? std::abs(parent->Rect().LossyScale().y) : houseScale) * RailController::kTemplateScale;
    const float lift = panelRect->GetRect().height * houseScale / 2 +
                       (RailController::kTemplateHeight / 2 + kRailGap) * railScale;
    built = &CreatePanelFromSelectable<RailController, LocationModel>(
        kPanelTemplate, parent, *panelRect, model, kLimitScreenRatio, true, 0, lift, true, lift);
  } else {
    built = &CreatePanelFromSelectable<RailController, LocationModel>(kPanelTemplate, parent, item, model,
                                                                      kLimitScreenRatio, true, 0, 0);
  }
  RailController& rail = *built;
  rail.GetObject().SetActive(false);
  // Below its house, the rail keeps its extra selectors below too: nothing covers the house. It goes below
  // (or back above) whenever the strip with its selectors would leave the screen on its side and fits on
  // the other, as a zoomed map moves the house under it.
  if (auto* tracker = rail.GetObject().GetComponent<TrackPosition>()) {
    tracker->FlipToFit = true;
    engine::Ref<RailController> panel(&rail);
    engine::Ref<TrackPosition> placed(tracker);
    tracker->OnSideChanged.Add([panel, placed] {
      if (RailController* r = panel.Get())
        if (TrackPosition* t = placed.Get()) r->SetExtrasAbove(t->CurrentDelta().y >= 0);
    });
    tracker->Reposition();
    rail.SetExtrasAbove(tracker->CurrentDelta().y >= 0);
  }
  rail.SetGameConfiguration(_gameConfiguration.Get());
  RailEntries entries = ComputeEntries(*model, BisBonusFor(*model));
  rail.SetItems(std::move(entries.Items), entries.StartIndex);
  _rail = &rail;
  return rail;
}

}  // namespace brelvin
