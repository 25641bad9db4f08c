/*
 * Lets the player shift the card's number up or down while writing it in a house, then plays the
 * temp agency board before the usual effect step. Init sets the widest range around the card's
 * number; selecting a house narrows it by the neighbours and then wires the plus and minus
 * buttons. Both buttons pass through Write, which changes only a provisional house. Once
 * validated, HireTemp runs as a coroutine and marks a sequence as running, during which the
 * buttons ignore presses.
 */
#include "game/flow/TempAgencyLocationSelectionGameStep.h"

#include "core/animation/TaskUtil.h"
#include "core/interaction/ValidationPanel.h"
#include "core/layout/ObjectExtensions.h"
#include "core/layout/ScreenUtil.h"
#include "engine/AppContext.h"
#include "engine/log/Log.h"
#include "engine/resources/Resources.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameStateController.h"
#include "game/flow/TempAgencyActionPanel.h"
#include "game/scoring/TempAgencyBoardController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"

#include <algorithm>
#include <stdexcept>

namespace brelvin {

namespace {
// A house this close to the left edge pushes its panel to the right, so its minus button stays on screen.
constexpr float kLeftMargin = 160;
// Share of the screen height up to which a house counts as low: on a screen 1000 high, a house at
// 550 or below opens its panel above itself.
constexpr float kUpperScreenRatio = 0.55f;
}  // namespace

// The absolute range is the card's number plus or minus Reach, cut at 0 and at the highest street
// number. The current range starts closed on the card's number until a house is selected.
void TempAgencyLocationSelectionGameStep::Init() {
  _initialStreetNumber = Controller().SelectedCardState.StreetNumber;
  _absoluteMaxStreetNumber = std::min(_initialStreetNumber + Reach, LocationModel::HighestStreetNumber);
  _absoluteMinStreetNumber = std::max(0, _initialStreetNumber - Reach);
  _currentMinStreetNumber = _currentMaxStreetNumber = _initialStreetNumber;
  LocationSelectionGameStep::Init();
}

ValidationPanel& TempAgencyLocationSelectionGameStep::BuildValidationPanel(engine::Component& location) {
  engine::Object& instance =
      location.Context().Resources().Instantiate("Prefabs/TempAgencyValidation", location.GetObject());
  auto* panel = instance.GetComponent<ValidationPanel>();
  if (!panel) {
    // The useless copy is removed before the throw, so it does not stay attached to the house.
    instance.GetScene().Destroy(instance);
    throw std::logic_error("the template Prefabs/TempAgencyValidation has no ValidationPanel");
  }
  engine::RectTransform& rect = instance.Rect();
  engine::Vec2 position = rect.AnchoredPosition();
  const engine::Vec3 world = location.Rect().Position();
  // A house at x 100 gives an offset of 60, the distance it lacks to the margin.
  if (world.x < kLeftMargin) position.x = kLeftMargin - world.x;
  // The template opens below its house; in the lower part of the screen it opens above, as far up.
  if (world.y <= kUpperScreenRatio * ScreenUtil::Size(location.Context()).y) {
    // Anchoring to the house's top edge and pivoting on the panel's bottom edge mirrors the
    // layout, so the vertical offset changes sign: -20 becomes 20.
    rect.SetAnchors({rect.AnchorMin().x, 1}, {rect.AnchorMax().x, 1});
    rect.SetPivot({rect.Pivot().x, 0});
    position.y = -position.y;
  }
  rect.SetAnchoredPosition(position);
  return *panel;
}

// Narrows the absolute range so the number stays strictly between its numbered neighbours. From 6
// to 10, with 7 on the left and 12 on the right, it leaves 8 to 10. With 9 and 10 as neighbours,
// lower becomes 10 and upper 9, so it returns false and the bounds stay closed on the house's
// number.
bool TempAgencyLocationSelectionGameStep::ComputeBounds(const LocationController& location) {
  // Reset first: a failure below leaves bounds that keep the number where it is.
  const LocationModel* model = location.Model();
  _currentMinStreetNumber = _currentMaxStreetNumber = model ? model->StreetNumber() : _initialStreetNumber;
  if (!model) return false;
  std::int32_t lower = _absoluteMinStreetNumber;
  std::int32_t upper = _absoluteMaxStreetNumber;
  const auto& street = Controller().LocationsDictionary;
  auto it = street.find(model->RowNumber());
  if (it != street.end()) {
    const auto& houses = it->second;
    // Blank and provisional houses set no limit; the search passes over them to the next house.
    const auto numbered = [](const LocationModel* house) {
      return house && !house->IsTemporary() && house->HasStreetNumber();
    };
    const int index = model->Index();
    // Left: the nearest numbered house, unless a roundabout comes first.
    for (int i = index - 1; i >= 0; --i) {
      // The index comes from the model and may lie past the end of this list; such a slot reads as
      // no house.
      const LocationController* view = i < static_cast<int>(houses.size()) ? houses[i].Get() : nullptr;
      const LocationModel* house = view ? view->Model() : nullptr;
      // A missing house ends the search just as a roundabout does, leaving the absolute limit on
      // that side.
      if (!house || house->IsRoundabout()) break;
      if (numbered(house)) {
        lower = std::max(lower, house->StreetNumber() + 1);
        break;
      }
    }
    for (int i = index + 1; i < static_cast<int>(houses.size()); ++i) {
      const LocationController* view = houses[i].Get();
      const LocationModel* house = view ? view->Model() : nullptr;
      if (!house || house->IsRoundabout()) break;
      if (numbered(house)) {
        upper = std::min(upper, house->StreetNumber() - 1);
        break;
      }
    }
  }
  if (upper < lower) return false;
  _currentMinStreetNumber = lower;
  _currentMaxStreetNumber = upper;
  return true;
}

// The base class goes first, since the steps below work on the selected house and on the current
// validation panel. If no number fits, the buttons stay unwired.
void TempAgencyLocationSelectionGameStep::OnLocationSelected(LocationController& location) {
  LocationSelectionGameStep::OnLocationSelected(location);
  if (!ComputeBounds(location)) {
    engine::Log::Error("The min street number must be lower than the max street number");
    return;
  }
  LocationModel* model = location.Model();
  if (!model) return;
  // std::clamp needs the lower bound not to exceed the upper, which a true result from
  // ComputeBounds ensures. A 7 in the range 8 to 10 is written as 8.
  Write(std::clamp(model->StreetNumber(), _currentMinStreetNumber, _currentMaxStreetNumber));
  // Wired once the bounds stand: a press can never write outside them.
  ValidationPanel* panel = Controller().CurrentValidation();
  auto* actions = panel ? panel->GetObject().GetComponent<TempAgencyActionPanel>() : nullptr;
  if (!actions) return;
  std::weak_ptr<GameStepBase> weak = weak_from_this();
  const auto wire = [&weak](engine::Button* button, void (TempAgencyLocationSelectionGameStep::*action)()) {
    if (!button) return;
    // The weak pointer and the checks make a late press harmless: it is dropped when the step is
    // gone, is no longer current or is playing its sequence.
    button->OnClick().Add([weak, action] {
      std::shared_ptr<GameStepBase> step = weak.lock();
      if (!step || !step->IsCurrent() || step->SequenceRunning()) return;
      (static_cast<TempAgencyLocationSelectionGameStep&>(*step).*action)();
    });
  };
  wire(actions->PlusButton.Get(), &TempAgencyLocationSelectionGameStep::OnPlusButton);
  wire(actions->MinusButton.Get(), &TempAgencyLocationSelectionGameStep::OnMinusButton);
}

void TempAgencyLocationSelectionGameStep::Write(std::int32_t number) {
  LocationController* location = Controller().CurrentEditedLoc.Get();
  LocationModel* model = location ? location->Model() : nullptr;
  // Only a provisional house may be rewritten, so a number already confirmed stays as it is.
  if (!model || !model->IsTemporary()) return;
  model->SetStreetNumber(number);
}

void TempAgencyLocationSelectionGameStep::OnMinusButton() {
  LocationController* location = Controller().CurrentEditedLoc.Get();
  LocationModel* model = location ? location->Model() : nullptr;
  if (!model) return;
  // At the lower bound the press writes the same number again: with a minimum of 8, 8 stays 8.
  Write(std::max(model->StreetNumber() - 1, _currentMinStreetNumber));
}

void TempAgencyLocationSelectionGameStep::OnPlusButton() {
  LocationController* location = Controller().CurrentEditedLoc.Get();
  LocationModel* model = location ? location->Model() : nullptr;
  if (!model) return;
  // Likewise stops at the upper bound: with a maximum of 10, 10 stays 10.
  Write(std::min(model->StreetNumber() + 1, _currentMaxStreetNumber));
}

void TempAgencyLocationSelectionGameStep::MoveToEffectStep() {
  // Validation is closed before the animation starts, so the step is not validated a second time
  // while the board plays.
  SetCanValidate(false);
  ResetCurrentValidation();
  (void)HireTemp();
}

engine::async::Task<void> TempAgencyLocationSelectionGameStep::HireTemp() {
  // Keeps the step alive across the waits, while the Ref below only observes the controller. After
  // each wait both the controller and the step's turn are checked again, since either may have
  // ended meanwhile.
  std::shared_ptr<GameStepBase> keep = Self();
  engine::Ref<GameStateController> alive(&Controller());
  SetSequenceRunning(true);
  if (TempAgencyBoardController* board = alive->TempAgencyBoard.Get()) co_await board->StartAppear();
  if (!alive || !IsCurrent()) co_return;
  co_await TaskUtil::Delay(TickDelaySeconds, *alive);
  if (!alive || !IsCurrent()) co_return;
  if (TempAgencyBoardController* board = alive->TempAgencyBoard.Get()) board->SetCheckedNextAvailable();
  co_await TaskUtil::Delay(ShowSeconds, *alive);
  if (!alive || !IsCurrent()) co_return;
  // Not awaited: the board leaves while the game already moves on.
  if (TempAgencyBoardController* board = alive->TempAgencyBoard.Get()) (void)board->StartDisappear();
  SetSequenceRunning(false);
  // Names the base class explicitly, as the override would start this sequence again.
  LocationSelectionGameStep::MoveToEffectStep();
}

}  // namespace brelvin
