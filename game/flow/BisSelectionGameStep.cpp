/*
 * Runs the step that copies a neighbour's number onto an empty house. Init marks the houses that
 * may take a copy, and a press writes the number as temporary and opens a panel. Cancelling takes
 * the number back; validating makes it final and starts TickBis, which ticks the board and moves
 * on to the turn end. The controller's CurrentEditedLoc points to the house with the pending copy,
 * and the sequence flag turns away presses and cancels while TickBis runs.
 */
#include "game/flow/BisSelectionGameStep.h"

#include "core/animation/TaskUtil.h"
#include "core/interaction/ValidationPanel.h"
#include "engine/ui/Button.h"
#include "game/flow/GameStateController.h"
#include "game/flow/TurnEndGameStep.h"
#include "game/scoring/BisBoardController.h"
#include "game/sheet/FenceModel.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/LocationModel.h"

namespace brelvin {

namespace {

// A missing fence counts as open, so a null from Fence() never blocks a copy.
bool Open(const FenceModel* fence) {
  return !fence || !fence->IsSetOrRoundaboutOrInfested();
}

// Gives null past either end of the street, so BisValue can ask for the neighbours of the first
// and last house without checks of its own. The views must stand in the order of their houses'
// Index().
LocationModel* ModelAt(const std::vector<engine::Ref<LocationController>>& views, int index) {
  if (index < 0 || index >= static_cast<int>(views.size())) return nullptr;
  LocationController* view = views[static_cast<std::size_t>(index)].Get();
  return view ? view->Model() : nullptr;
}

// The number a bis at `house` copies: the left neighbour's when it is numbered and open to it, else the
// right one's; -1 when neither qualifies.
std::int32_t BisValue(const std::vector<engine::Ref<LocationController>>& street,
                      const LocationModel& house) {
  const LocationModel* left = ModelAt(street, house.Index() - 1);
  const LocationModel* right = ModelAt(street, house.Index() + 1);
  // A house's Fence() is treated as the one on its right, so the left neighbour's fence is tested
  // here and the house's own for the right neighbour. With a 5 on the left behind a set fence and
  // an 8 on the right with none between, the result is 8. A temporary number is not copied, as it
  // may still be taken back.
  if (left && left->HasStreetNumber() && !left->IsTemporary() && Open(left->Fence()))
    return left->StreetNumber();
  if (right && right->HasStreetNumber() && !right->IsTemporary() && Open(house.Fence()))
    return right->StreetNumber();
  return -1;
}

}  // namespace

std::string BisSelectionGameStep::Description() const {
  return Instruction("step_bis_selection", "Sélectionnez un emplacement 'bis'");
}

void BisSelectionGameStep::Init() {
  ResetCurrentLoc(false);
  for (const auto& [row, views] : Controller().LocationsDictionary) {
    for (const auto& ref : views) {
      LocationController* view = ref.Get();
      LocationModel* house = view ? view->Model() : nullptr;
      if (!house) continue;
      const bool closed = house->IsRoundabout() || house->IsInfested();
      house->SetIsAllowed(!house->HasStreetNumber() && !closed && BisValue(views, *house) >= 0);
      // A house that is not allowed stays selectable as well; OnLocationPressed turns its press
      // away.
      house->SetCanSelect(true);
    }
  }
}

void BisSelectionGameStep::EnterState() {
  GameStepBase::EnterState();
  // The cast relies on the listener being handed the step that registered it.
  ListenToHousePresses([](GameStepBase& step, LocationController& house) {
    static_cast<BisSelectionGameStep&>(step).OnLocationPressed(house);
  });
}

void BisSelectionGameStep::ExitState() {
  StopListeningToHouses();
  TakeBack();
  GameStepBase::ExitState();
}

void BisSelectionGameStep::ResetSelection(bool /*closeSelectionIndicator*/) {
  if (SequenceRunning()) return;
  TakeBack();
}

void BisSelectionGameStep::TakeBack() {
  // Read before the reset, because the mark must be removed from this house even if it is no
  // longer the current one afterwards. A house that still has its number keeps its mark.
  LocationController* location = Controller().CurrentEditedLoc.Get();
  ResetCurrentLoc(false);
  // The bis mark leaves with its number.
  if (LocationModel* model = location ? location->Model() : nullptr; model && !model->HasStreetNumber())
    model->SetIsBis(false);
}

void BisSelectionGameStep::OnLocationPressed(LocationController& sender) {
  if (SequenceRunning()) return;
  LocationModel* house = sender.Model();
  if (!house || !house->IsAllowed() || house->HasStreetNumber()) return;
  GameStateController& controller = Controller();
  // An earlier pending copy is taken back before a new one is written, so pressing a second house
  // moves the choice there.
  TakeBack();
  auto it = controller.LocationsDictionary.find(house->RowNumber());
  if (it == controller.LocationsDictionary.end()) return;
  // Init keeps only whether a copy is possible, not its value, so the value is worked out again
  // from the street as it stands now.
  const std::int32_t value = BisValue(it->second, *house);
  if (value < 0) return;
  SetCanValidate(true);
  controller.CurrentEditedLoc = &sender;
  house->SetIsPoolValid(false);
  house->SetStreetNumber(value);
  house->SetIsTemporary(true);
  house->SetIsBis(true);
  ValidationPanel& panel = BuildValidationPanel(sender);
  controller.SetCurrentValidation(&panel);
  // The button callbacks hold the step weakly, so the panel does not keep it alive, and they test
  // IsCurrent so that a late press cannot act on a step already left.
  std::weak_ptr<GameStepBase> weak = weak_from_this();
  if (engine::Button* ok = panel.ValidationButton.Get())
    ok->OnClick().Add([weak] {
      if (std::shared_ptr<GameStepBase> step = weak.lock(); step && step->IsCurrent()) step->ValidateAction();
    });
  if (engine::Button* cancel = panel.CancelButton.Get())
    cancel->OnClick().Add([weak] {
      std::shared_ptr<GameStepBase> step = weak.lock();
      if (step && step->IsCurrent() && !step->SequenceRunning())
        static_cast<BisSelectionGameStep&>(*step).OnCancelButtonClick();
    });
}

void BisSelectionGameStep::OnCancelButtonClick() {
  TakeBack();
}

void BisSelectionGameStep::OnValidateButtonClick() {
  LocationController* location = Controller().CurrentEditedLoc.Get();
  LocationModel* model = location ? location->Model() : nullptr;
  // The temporary flag stands for a copy waiting to be validated. It is cleared just below, so
  // validating twice does not tick a second box.
  if (!model || !model->IsTemporary()) return;
  model->SetIsTemporary(false);
  ValidateLocations();
  ResetCurrentValidation();
  (void)TickBis();
}

engine::async::Task<void> BisSelectionGameStep::TickBis() {
  // `keep` holds the step alive across the waits, while `alive` only watches the controller. Both
  // the controller and IsCurrent are tested after each wait, since either may have changed
  // meanwhile. Without a board the delays still run and the turn still ends.
  std::shared_ptr<GameStepBase> keep = Self();
  engine::Ref<GameStateController> alive(&Controller());
  SetSequenceRunning(true);
  BisBoardController* board = alive->BisBoard.Get();
  if (board) co_await board->StartAppear();
  if (!alive || !IsCurrent()) co_return;
  co_await TaskUtil::Delay(TickDelaySeconds, *alive);
  if (!alive || !IsCurrent()) co_return;
  // The board is fetched again after each wait instead of trusting the earlier pointer.
  if ((board = alive->BisBoard.Get())) board->SetCheckedNextAvailable();
  co_await TaskUtil::Delay(ShowSeconds, *alive);
  if (!alive || !IsCurrent()) co_return;
  // Not awaited, so the turn end does not wait for the board to leave.
  if ((board = alive->BisBoard.Get())) (void)board->StartDisappear();
  SetSequenceRunning(false);
  (void)alive->MoveToStep(std::make_shared<TurnEndGameStep>(*alive));
}

}  // namespace brelvin
