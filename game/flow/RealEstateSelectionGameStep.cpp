/*
 * Runs the choice of an estate size and the ticking of its next value. Entering shows the values
 * board and subscribes to presses on the overlay and on the sizes; a press on a size moves the
 * provisional tick there and opens a validation panel. Validation makes the tick final before it
 * moves on to TurnEndGameStep, because leaving the step clears provisional ticks. Leaving also
 * undoes the subscriptions made on entry.
 */
#include "game/flow/RealEstateSelectionGameStep.h"

#include "core/interaction/PointerHandler.h"
#include "core/interaction/ValidationPanel.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/GameStateController.h"
#include "game/flow/TurnEndGameStep.h"
#include "game/scoring/RealEstateBoardController.h"
#include "game/scoring/RealEstateTypeModel.h"
#include "game/sheet/PlayerModel.h"

namespace brelvin {

namespace {
constexpr engine::Vec2 kPanelPosition{0, 200};
}  // namespace

std::string RealEstateSelectionGameStep::Description() const {
  return Instruction("step_real_estate_selection", "Sélectionner un type de lotissement");
}

void RealEstateSelectionGameStep::Init() {
  // Emptied first, so a second Init does not list the sizes twice.
  _realEstates.clear();
  GameStateController& controller = Controller();
  // The sizes in sheet order: those of the player's sheet, which the board's size views show.
  if (PlayerModel* player = controller.LocalPlayer.Get())
    for (RealEstateTypeModel* size : player->GetObject().GetComponentsInChildren<RealEstateTypeModel>(true))
      _realEstates.emplace_back(size);
}

void RealEstateSelectionGameStep::EnterState() {
  GameStepBase::EnterState();
  GameStateController& controller = Controller();
  if (RealEstateBoardController* board = controller.RealEstateBoard.Get()) board->StartAppear();
  std::weak_ptr<GameStepBase> weak = weak_from_this();
  if (PointerHandler* overlay = controller.OverlayPointerHandler.Get()) {
    overlay->GetObject().SetActive(true);
    // The handler keeps only a weak pointer to the step: it does not prolong the step's life, and
    // a press does nothing once the step is gone or no longer current.
    _overlayToken = overlay->PointerDownEvent.Add([weak](PointerHandler&) {
      std::shared_ptr<GameStepBase> step = weak.lock();
      if (step && step->IsCurrent()) static_cast<RealEstateSelectionGameStep&>(*step).OnOverlayPressed();
    });
  }
  _sizeToken = controller.RealEstateSizeSelected.Add([weak](RealEstateTypeModel& size) {
    std::shared_ptr<GameStepBase> step = weak.lock();
    if (step && step->IsCurrent())
      static_cast<RealEstateSelectionGameStep&>(*step).OnRealEstateSelected(size);
  });
}

void RealEstateSelectionGameStep::ExitState() {
  GameStateController& controller = Controller();
  ResetCurrentValidation();
  if (RealEstateBoardController* board = controller.RealEstateBoard.Get()) board->StartDisappear();
  if (PointerHandler* overlay = controller.OverlayPointerHandler.Get()) {
    // The overlay and the controller are not owned by the step, so its handlers are taken off by
    // the tokens kept on entry.
    overlay->PointerDownEvent.Remove(_overlayToken);
    overlay->GetObject().SetActive(false);
  }
  controller.RealEstateSizeSelected.Remove(_sizeToken);
  // Drops the ticks that were never validated, on whichever size they stand.
  for (const auto& ref : _realEstates)
    if (RealEstateTypeModel* size = ref.Get()) size->ResetTemp();
  GameStepBase::ExitState();
}

// The flag has no effect here: both overloads only drop the current validation.
void RealEstateSelectionGameStep::ResetSelection(bool /*closeSelectionIndicator*/) {
  ResetCurrentValidation();
}

// Each press flips the board between hidden and shown. The first one hides it, since _shown starts
// true to match the board's appearance on entry.
void RealEstateSelectionGameStep::OnOverlayPressed() {
  RealEstateBoardController* board = Controller().RealEstateBoard.Get();
  if (_shown) {
    if (board) board->StartHide();
    _shown = false;
  } else {
    if (board) board->StartShow();
    _shown = true;
  }
}

void RealEstateSelectionGameStep::OnRealEstateSelected(RealEstateTypeModel& size) {
  // A size already holding the provisional tick ignores a further press, so its tick does not
  // climb twice. A size at its top holds none, and pressing it again rebuilds the panel.
  if (size.HasTemporary()) return;
  if (RealEstateTypeModel* previous = _selectedRealEstate.Get()) {
    // The old panel and tick go before the new ones come: pressing size A and then B leaves only B
    // ticked.
    ResetCurrentValidation();
    previous->ResetTemp();
  }
  _selectedRealEstate = &size;
  // A ladder at its top takes no tick; the panel still opens, and validating it spends the card.
  (void)size.SetTemporaryNextAvailable();
  GameStateController& controller = Controller();
  // Set before the board is looked up, so the step can be validated even when there is no board to
  // carry a panel.
  SetCanValidate(true);
  RealEstateBoardController* board = controller.RealEstateBoard.Get();
  if (!board) return;
  ValidationPanel& panel = BuildValidationPanel(*board);
  panel.Rect().SetAnchoredPosition(kPanelPosition);
  controller.SetCurrentValidation(&panel);
  std::weak_ptr<GameStepBase> weak = weak_from_this();
  if (engine::Button* ok = panel.ValidationButton.Get())
    ok->OnClick().Add([weak] {
      if (std::shared_ptr<GameStepBase> step = weak.lock(); step && step->IsCurrent()) step->ValidateAction();
    });
  if (engine::Button* cancel = panel.CancelButton.Get())
    cancel->OnClick().Add([weak] {
      std::shared_ptr<GameStepBase> step = weak.lock();
      if (step && step->IsCurrent()) static_cast<RealEstateSelectionGameStep&>(*step).OnCancelButtonClick();
    });
}

void RealEstateSelectionGameStep::OnCancelButtonClick() {
  ResetCurrentValidation();
}

void RealEstateSelectionGameStep::OnValidateButtonClick() {
  RealEstateTypeModel* size = _selectedRealEstate.Get();
  if (!size) return;
  GameStateController& controller = Controller();
  ResetCurrentValidation();
  // Must precede the move to the next step: ExitState calls ResetTemp on the listed sizes, which
  // would discard a tick still provisional.
  size->ValidateTemp();
  _selectedRealEstate = nullptr;
  ValidateLocations();
  (void)controller.MoveToStep(std::make_shared<TurnEndGameStep>(controller));
}

}  // namespace brelvin
