/*
 * Places the selected card's number in a house, then hands the turn to the step its effect calls
 * for. Init marks the houses that can take the number, a press writes it provisionally and opens a
 * validation panel, and validating makes it final. Cancelling or leaving earlier takes it back.
 * The house being edited is kept on the controller as CurrentEditedLoc, which selection,
 * cancelling and validation share.
 */
#include "game/flow/LocationSelectionGameStep.h"

#include "core/interaction/ValidationPanel.h"
#include "engine/ui/Button.h"
#include "game/flow/BisSelectionGameStep.h"
#include "game/flow/CardSelectionGameStep.h"
#include "game/flow/FenceSelectionGameStep.h"
#include "game/flow/GameStateController.h"
#include "game/flow/RealEstateSelectionGameStep.h"
#include "game/flow/TurnEndGameStep.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"
#include "game/sheet/LocationRowModel.h"
#include "game/sheet/LocationsModel.h"
#include "game/sheet/PlayerModel.h"

#include <algorithm>
#include <memory>

namespace brelvin {

std::string LocationSelectionGameStep::Description() const {
  // A refused turn also has _fitsNowhere set, so it must be tested first or its own text would not
  // show.
  if (_refused) return Instruction("step_refusal", "Aucune carte ne peut être jouée : le tour est refusé");
  if (_fitsNowhere)
    return Instruction("step_location_none",
                       "Ce numéro ne va dans aucune maison : choisissez une autre carte");
  return Instruction("step_location_selection", "Sélectionnez un emplacement");
}

std::int32_t LocationSelectionGameStep::CardNumber() const {
  return Controller().SelectedCardState.StreetNumber;
}
EffectType LocationSelectionGameStep::CardEffect() const {
  return Controller().SelectedCardState.Effect;
}

// Both ends of the range are the card's number here, so Fits tests that single value.
std::int32_t LocationSelectionGameStep::GetBiggerStreetNumber() {
  return CardNumber();
}
std::int32_t LocationSelectionGameStep::GetLowerStreetNumber() {
  return CardNumber();
}

bool LocationSelectionGameStep::CanTakeNumber(const LocationModel& house) {
  return !house.HasStreetNumber() && !house.IsRoundabout() && !house.IsInfested();
}

bool LocationSelectionGameStep::Fits(const LocationModel& house, std::int32_t lower, std::int32_t bigger) {
  if (!CanTakeNumber(house)) return false;
  // The nearest numbered houses on each side bound the number (a roundabout ends the search on its side):
  // some number of the range must lie strictly between them.
  std::int32_t below = -1;
  for (const LocationModel* h = house.PreviousLocation(); h && !h->IsRoundabout(); h = h->PreviousLocation())
    if (h->HasStreetNumber()) {
      below = h->StreetNumber();
      break;
    }
  // With no numbered house on a side, the bounds lie one outside the range, so 0 and
  // HighestStreetNumber themselves still fit.
  std::int32_t above = LocationModel::HighestStreetNumber + 1;
  for (const LocationModel* h = house.NextLocation(); h && !h->IsRoundabout(); h = h->NextLocation())
    if (h->HasStreetNumber()) {
      above = h->StreetNumber();
      break;
    }
  // Between 5 and 9, a 7 gives max(7, 6) = 7 and min(7, 8) = 7, so it fits; a 9 gives 9 against 8
  // and does not.
  return std::max(lower, below + 1) <= std::min(bigger, above - 1);
}

void LocationSelectionGameStep::Init() {
  GameStateController& controller = Controller();
  SetCanValidate(false);
  // The clean-up comes before the houses are judged: a leftover provisional number would make its
  // own house unavailable and narrow the range of its neighbours.
  ResetTempFences();
  ResetUnvalidatedLocations();
  ResetCurrentLoc(false);
  // Forgotten only after the reset above, which works on the edited house.
  controller.CurrentEditedLoc = nullptr;
  const std::int32_t bigger = GetBiggerStreetNumber();
  const std::int32_t lower = GetLowerStreetNumber();
  PlayerModel* player = controller.LocalPlayer.Get();
  // Without a player the houses keep their marks, and _fitsNowhere and _refused keep their earlier
  // values.
  if (!player) return;
  const std::vector<LocationModel*> allowed =
      player->Locations->GetAllowedLocations(static_cast<float>(lower), static_cast<float>(bigger));
  // Assumed until one allowed house clears it, so a sheet with no houses counts as fitting
  // nowhere.
  _fitsNowhere = true;
  for (LocationRowModel* street : player->Locations->Rows) {
    if (!street) continue;
    for (LocationModel* house : street->Locations) {
      if (!house) continue;
      // A house must pass both the neighbour test here and the player's own list of allowed
      // locations.
      house->SetIsAllowed(Fits(*house, lower, bigger) &&
                          std::find(allowed.begin(), allowed.end(), house) != allowed.end());
      house->SetCanSelect(house->IsAllowed());
      if (house->IsAllowed()) _fitsNowhere = false;
      if (FenceModel* fence = house->Fence()) fence->SetCanSelect(false);
    }
  }
  // A hand dealt on the free sheet, or cut short by a press during its deal, was never judged as a whole.
  _refused = _fitsNowhere && !CardSelectionGameStep::AnyDealtCardFits(controller);
}

void LocationSelectionGameStep::EnterState() {
  GameStepBase::EnterState();
  // The callback receives the step that registered it, which is why the downcast holds.
  ListenToHousePresses([](GameStepBase& step, LocationController& house) {
    static_cast<LocationSelectionGameStep&>(step).OnLocationPressed(house);
  });
  // Init decides _refused, so it has to run before the step is entered for the refusal to start
  // here.
  if (_refused) (void)CardSelectionGameStep::Refuse(*this);
}

void LocationSelectionGameStep::ExitState() {
  StopListeningToHouses();
  // What this step left temporary goes with it; a validated number stays.
  ResetCurrentLoc(false);
  GameStepBase::ExitState();
}

void LocationSelectionGameStep::ResetSelection(bool /*closeSelectionIndicator*/) {
  if (SequenceRunning()) return;
  ResetCurrentLoc(false);
}

void LocationSelectionGameStep::OnLocationPressed(LocationController& sender) {
  if (SequenceRunning()) return;
  SetCanValidate(true);
  LocationModel* model = sender.Model();
  // A house already showing the provisional number has a street number, so pressing it again does
  // not select it anew.
  if (model && model->IsAllowed() && !model->HasStreetNumber()) OnLocationSelected(sender);
}

void LocationSelectionGameStep::OnLocationSelected(LocationController& location) {
  GameStateController& controller = Controller();
  // Must run before CurrentEditedLoc changes: it takes the provisional number back from the house
  // edited until now, which would otherwise keep it.
  ResetCurrentLoc(false);
  SetCanValidate(true);
  controller.CurrentEditedLoc = &location;
  if (LocationModel* model = location.Model()) {
    // True only for a PoolManufacturer card on a house with a pool; any other pairing clears the
    // mark.
    model->SetIsPoolValid(CardEffect() == EffectType::PoolManufacturer && model->HasPool());
    model->SetStreetNumber(CardNumber());
    model->SetIsTemporary(true);
  }
  OpenPanel(location);
}

void LocationSelectionGameStep::OpenPanel(LocationController& location) {
  GameStateController& controller = Controller();
  ValidationPanel& panel = BuildValidationPanel(location);
  controller.SetCurrentValidation(&panel);
  // The buttons hold the step weakly, so an open panel does not keep a replaced step alive, and a
  // late press finds it gone or no longer current.
  std::weak_ptr<GameStepBase> weak = weak_from_this();
  if (engine::Button* ok = panel.ValidationButton.Get())
    ok->OnClick().Add([weak] {
      if (std::shared_ptr<GameStepBase> step = weak.lock(); step && step->IsCurrent()) step->ValidateAction();
    });
  if (engine::Button* cancel = panel.CancelButton.Get())
    cancel->OnClick().Add([weak] {
      std::shared_ptr<GameStepBase> step = weak.lock();
      // Cancelling does not go through ValidateAction, so it checks for a running sequence itself.
      if (!step || !step->IsCurrent() || step->SequenceRunning()) return;
      static_cast<LocationSelectionGameStep&>(*step).OnCancelButtonClick();
    });
}

void LocationSelectionGameStep::OnCancelButtonClick() {
  // Passing false keeps the house as CurrentEditedLoc; only its provisional number and the panel
  // go.
  ResetCurrentLoc(false);
}

void LocationSelectionGameStep::OnValidateButtonClick() {
  LocationController* location = Controller().CurrentEditedLoc.Get();
  LocationModel* model = location ? location->Model() : nullptr;
  // With no edited house, or one whose number is already final, the press does nothing, so the
  // flow cannot move on twice for one number.
  if (!model || !model->IsTemporary()) return;
  // Cleared before moving on, because ExitState takes back a number that is still temporary.
  model->SetIsTemporary(false);
  MoveToEffectStep();
}

void LocationSelectionGameStep::MoveToEffectStep() {
  GameStateController& controller = Controller();
  ResetCurrentValidation();
  // Bis, RealEstateAgent and Surveyor each have a step of their own and return from their case, so
  // ValidateLocations is not called here for them.
  switch (CardEffect()) {
    case EffectType::Bis:
      (void)controller.MoveToStep(std::make_shared<BisSelectionGameStep>(controller));
      return;
    case EffectType::RealEstateAgent:
      (void)controller.MoveToStep(std::make_shared<RealEstateSelectionGameStep>(controller));
      return;
    case EffectType::Surveyor:
      (void)controller.MoveToStep(std::make_shared<FenceSelectionGameStep>(controller));
      return;
    // These effects need no further step: the locations are validated at once and the turn goes to
    // its end.
    case EffectType::Landscaper:
    case EffectType::PoolManufacturer:
    case EffectType::TempAgency:
      break;
  }
  ValidateLocations();
  (void)controller.MoveToStep(std::make_shared<TurnEndGameStep>(controller));
}

}  // namespace brelvin
