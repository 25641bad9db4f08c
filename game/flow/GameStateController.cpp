/*
 * Drives a solo game as a chain of steps: the start, undo, skip and restart end in MoveToStep,
 * which swaps the current step and then updates the action bar and the instruction line. Start
 * collects the house views before the first step is entered, because steps reach the houses
 * through Locations. Undo and skip first clean the sheet with the Reset and Validate methods, then
 * move on. Coroutines hold a Ref to the controller and test it after a wait; a step change also
 * compares its generation number, so a newer change ends an older one. Selection handlers are
 * owned by a dictionary keyed by id and leave it through Retire or OnDestroy.
 */
#include "game/flow/GameStateController.h"

#include "core/interaction/IScoreBoard.h"
#include "core/interaction/ISelectionBehaviour.h"
#include "core/interaction/ISelectionHandler.h"
#include "core/interaction/PopupController.h"
#include "core/interaction/PopupModel.h"
#include "core/interaction/ValidationPanel.h"
#include "core/layout/ObjectExtensions.h"
#include "core/layout/TypeName.h"
#include "core/localization/LocalizationManager.h"
#include "engine/AppContext.h"
#include "engine/input/Input.h"
#include "engine/log/Log.h"
#include "engine/platform/Platform.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/flow/ActionBarController.h"
#include "game/flow/CardSelectionGameStep.h"
#include "game/flow/FreeScoreSheetGameStep.h"
#include "game/flow/LocationSelectionGameStep.h"
#include "game/flow/TopButtonController.h"
#include "game/flow/TurnEndGameStep.h"
#include "game/scoring/LandscaperModel.h"
#include "game/scoring/PlansModel.h"
#include "game/sheet/FenceController.h"
#include "game/sheet/LocationController.h"
#include "game/sheet/PlayerModel.h"

#include <stdexcept>
#include <utility>

namespace brelvin {

GameStateController::~GameStateController() = default;

// The factories take the controller as an argument instead of capturing it, and build a fresh step
// on each call, so no step state carries over from one undo or skip to the next.
void GameStateController::UseGuidedTurn() {
  LocationSelectionStepFactory = [](GameStateController& c) -> std::shared_ptr<IGameStep> {
    return std::make_shared<LocationSelectionGameStep>(c);
  };
  TurnEndStepFactory = [](GameStateController& c) -> std::shared_ptr<IGameStep> {
    return std::make_shared<TurnEndGameStep>(c);
  };
}

void GameStateController::Start() {
  CollectLocations();
  // Tracks given by the scene win; the search runs only when the list is empty. A track's position
  // in the list is its street number, so the order in which they are found matters.
  if (Landscapers.empty())
    if (PlayerModel* player = LocalPlayer.Get())
      for (LandscaperModel* track : player->GetObject().GetComponentsInChildren<LandscaperModel>(true))
        Landscapers.emplace_back(track);
  // This call comes back before the first step exists: until the next frame CurrentStep is null,
  // and the methods that use it must cope with that.
  DelayedStart();
}

void GameStateController::OnDestroy() {
  _barButtons.Dispose();
  // The registered handlers listen to scene elements: they end with the controller.
  auto handlers = std::move(_selectionHandlerDictionary);
  // A moved-from map has unspecified contents, so it is emptied explicitly. Disposing from the
  // local map means a handler that unregisters itself meanwhile finds nothing and cannot disturb
  // the loop.
  _selectionHandlerDictionary.clear();
  for (auto& [id, handler] : handlers)
    if (handler) handler->Dispose();
  // Someone else may still hold the step, so the listener comes off before this pointer is
  // dropped.
  if (_currentStep) _currentStep->CanValidateChanged().Remove(_canValidateToken);
  _currentStep.reset();
}

// Rebuilds both collections from nothing, so calling it again does not list a house twice.
void GameStateController::CollectLocations() {
  Locations.clear();
  LocationsDictionary.clear();
  for (const auto& root : GetScene().Roots())
    for (LocationController* view : ObjectExtensions::FindAll<LocationController>(*root))
      Locations.emplace_back(view);
  // A view without a model stays in Locations but belongs to no street, which is why the loops
  // over Locations test the model again. A house with row number 2 is appended to
  // LocationsDictionary[2], in the same order as in Locations.
  for (const auto& view : Locations)
    if (LocationModel* model = view->Model()) LocationsDictionary[model->RowNumber()].push_back(view);
}

engine::async::Task<void> GameStateController::DelayedStart() {
  engine::Ref<GameStateController> self(this);
  // The sheet is not shown before its saved game is in: a player would see it empty for a frame, and
  // the frame drawn for nothing costs as much as the one that follows.
  engine::Scene::PresentHold hold = GetScene().HoldPresent();
  // The controller can be destroyed during this wait, so members are reached through the Ref from
  // here on. The hold is a local of the coroutine and therefore lasts across the wait, until the
  // function ends.
  co_await engine::async::NextFrame(*this);
  if (!self) co_return;
  // The move runs on by itself; a failure in it is logged.
  (void)self->MoveToStep(std::make_shared<FreeScoreSheetGameStep>(*self, false));
  // The deal belongs to the current step, so it must follow the move: MoveToStep has already
  // stored the new step when it reaches its first wait.
  if (self) self->DealTurnCards();
}

void GameStateController::DealTurnCards() {
  // A missing step and a step of another base both give null here, and then no cards are dealt.
  auto* step = dynamic_cast<GameStepBase*>(_currentStep.get());
  if (!step) return;
  (void)CardSelectionGameStep::Deal(*step, InitialCardState);
}

// The order is fixed: exit the old step, store the new one, Init, EnterState, hide the bar, set
// its buttons, publish the instruction, show the bar. Nothing is awaited before the bar
// disappears, so the new step is already entered while the bar is still moving.
engine::async::Task<void> GameStateController::MoveToStep(std::shared_ptr<IGameStep> step) {
  if (!step) throw std::invalid_argument("MoveToStep needs a step");
  engine::Ref<GameStateController> self(this);
  engine::Log::Info("Move to step {}", ShortTypeNameOf(*step));
  // Each change takes its own number. If a change numbered 4 is waiting for the bar when another
  // starts as 5, the first one resumes, sees that 4 is not 5 and returns, leaving the bar and the
  // instruction to the second.
  const std::uint64_t generation = ++_stepGeneration;
  // The replaced step stays alive until its exit is over, even if the exit moves again.
  if (std::shared_ptr<IGameStep> old = _currentStep) {
    old->ExitState();
    if (!self) co_return;
    old->CanValidateChanged().Remove(_canValidateToken);
  }
  // An exit that moved elsewhere has already made its own step current; carrying on would
  // overwrite it with this older one.
  if (generation != _stepGeneration) co_return;
  // Stored before Init, so CurrentStep and the step's own IsCurrent already answer for the new
  // step while it prepares.
  _currentStep = step;
  // A guided turn completes plans only at its end: what it leaves temporary, or takes back, never scores.
  if (PlayerModel* player = LocalPlayer.Get()) {
    // A step not derived from GameStepBase gives null and counts as holding no plans, so plans can
    // be completed during it.
    auto* guided = dynamic_cast<GameStepBase*>(step.get());
    player->Plans->CanCompletePlans = !(guided && guided->HoldsPlans());
  }
  // Added before Init, so a step that sets CanValidate while it prepares already drives the button.
  _canValidateToken = step->CanValidateChanged().Add([self](IGameStep&) {
    // The step may outlive the controller, so the listener goes through the Ref rather than
    // through this.
    if (GameStateController* controller = self.Get()) controller->OnCanValidateChanged();
  });
  step->Init();
  // A step that moved on during its Init (or a controller destroyed by it) is not entered: the newer step
  // is the one shown.
  if (!self || generation != self->_stepGeneration) co_return;
  step->EnterState();
  if (!self || generation != self->_stepGeneration) co_return;

  // Without a bar a finished task stands in, so the wait below has nothing to wait for and the
  // instruction is still published.
  engine::async::Task<void> disappear =
      ActionBar ? ActionBar->StartDisappear() : engine::async::CompletedTask();
  co_await disappear;
  if (!self || generation != self->_stepGeneration) co_return;

  // The bar is looked up again because it may have gone during the wait. Its buttons change here,
  // between disappearing and appearing.
  if (ActionBarController* bar = ActionBar.Get()) {
    bar->IsSkipButtonVisible = step->Skippable();
    bar->IsUndoButtonVisible = step->CanUndo();
    bar->IsValidateButtonVisible = step->MustValidate();
    bar->IsRestartButtonVisible = step->CanRestart();
    bar->Refresh();
  }
  // Kept as well as raised, so that a text bound later can start with the current line.
  _currentInstruction = step->Description();
  CurrentInstructionChanged.Raise(_currentInstruction);
  // A listener of the instruction may itself move to another step or destroy the controller, hence
  // one more test before the bar comes back.
  if (!self || generation != self->_stepGeneration) co_return;

  engine::async::Task<void> appear = ActionBar ? ActionBar->StartAppear() : engine::async::CompletedTask();
  co_await appear;
}

void GameStateController::ReloadCurrentStep() {
  // The local pointer keeps the step alive through both calls, even if its exit moves to another
  // step.
  if (std::shared_ptr<IGameStep> step = _currentStep) {
    step->ExitState();
    step->EnterState();
  }
}

void GameStateController::OnCanValidateChanged() {
  if (!_currentStep) return;
  // The value is read from the current step, so a late event from a replaced step cannot put that
  // step's state on the button.
  if (TopButtonController* validate = ValidateButton.Get()) validate->SetEnable(_currentStep->CanValidate());
}

void GameStateController::BindInstructionText(engine::Text& text) {
  engine::Ref<engine::Text> target(text);
  // The listener stays on the event as long as the controller lives and does nothing once the text
  // is gone.
  CurrentInstructionChanged.Add([target](const std::string& instruction) {
    if (engine::Text* t = target.Get()) t->SetText(instruction);
  });
  // The event reports changes only; a text bound in the middle of a step gets the present line
  // here.
  text.SetText(_currentInstruction);
}

void GameStateController::BindActionBarButtons() {
  // Without this, a second call would leave two listeners on each button and run its action twice
  // per press.
  _barButtons.Dispose();
  ActionBarController* bar = ActionBar.Get();
  if (!bar) return;
  engine::Ref<GameStateController> self(this);
  // The action is a plain function pointer, so the lambdas passed below can capture nothing; the
  // controller reaches them at the press, after the Ref has been tested.
  const auto bind = [&](const engine::Ref<engine::Object>& object, void (*action)(GameStateController&)) {
    engine::Button* button = object ? object->GetComponent<engine::Button>() : nullptr;
    // An object the bar does not have is skipped silently. One that exists but has no button
    // component is logged, since its presses would do nothing.
    if (!button) {
      if (object) engine::Log::Warning("The action bar's {} has no button to press", object->Name());
      return;
    }
    const auto token = button->OnClick().Add([self, action] {
      if (GameStateController* controller = self.Get()) action(*controller);
    });
    // Disposing _barButtons runs this and takes the press listener off; the button may be gone by
    // then, so it too is held by Ref.
    _barButtons.Add(engine::rx::Subscription([target = engine::Ref<engine::Button>(button), token] {
      if (engine::Button* b = target.Get()) b->OnClick().Remove(token);
    }));
  };
  bind(bar->SkipButton, [](GameStateController& c) { c.SkipAction(); });
  bind(bar->UndoButton, [](GameStateController& c) { c.UndoAction(); });
  bind(bar->ValidateButton, [](GameStateController& c) { c.ValidateAction(); });
  bind(bar->RestartButton, [](GameStateController& c) { (void)c.RestartGame(); });
}

// --- the action bar's buttons

void GameStateController::UndoAction() {
  if (!_currentStep || !_currentStep->CanUndo()) return;
  // Tested before the sheet is touched, so an undo with nowhere to go erases nothing.
  if (!LocationSelectionStepFactory) {
    engine::Log::Warning("Undo has no step to go back to: the number placement step is not set up");
    return;
  }
  // After these three calls only validated numbers remain. For example, a validated 5 from an
  // earlier turn stays, while an 8 written this turn is erased even though it is no longer
  // temporary.
  ResetTempLocations();
  ResetTempFences();
  ResetUnvalidatedLocations();
  (void)MoveToStep(LocationSelectionStepFactory(*this));
}

void GameStateController::SkipAction() {
  if (!_currentStep || !_currentStep->Skippable()) return;
  // As with undo, the factory is tested first, so a skip that cannot go on confirms nothing.
  if (!TurnEndStepFactory) {
    engine::Log::Warning("Skip has no step to go on to: the turn end step is not set up");
    return;
  }
  // Temporary marks go before the rest is confirmed, so nothing temporary is kept.
  ResetTempLocations();
  ResetTempFences();
  // The numbers still written become validated here, so a later undo leaves them in place.
  ValidateLocations();
  (void)MoveToStep(TurnEndStepFactory(*this));
}

void GameStateController::ValidateAction() {
  // Validating usually leads to another step, so the local pointer keeps this one alive until its
  // method returns.
  if (std::shared_ptr<IGameStep> step = _currentStep) step->ValidateAction();
}

engine::async::Task<void> GameStateController::RestartGame() {
  if (!_currentStep || !_currentStep->CanRestart()) co_return;
  engine::Ref<GameStateController> self(this);
  engine::async::Task<ModalResponse> answer = OpenConfirmationPopup(Localized("confirm_reset"));
  const ModalResponse response = co_await answer;
  // Anything but Ok leaves the game as it is. That includes the Cancel given when there is no
  // popup or when another question is already open.
  if (!self || response != ModalResponse::Ok) co_return;
  if (self->GameRestarted.HasHandlers()) self->GameRestarted.Raise();
  // A GameRestarted handler may have destroyed the controller. The sheet step built next receives
  // true, where the start-up passes false.
  if (!self) co_return;
  (void)self->MoveToStep(std::make_shared<FreeScoreSheetGameStep>(*self, true));
  if (self) self->DealTurnCards();
}

engine::async::Task<void> GameStateController::BeginQuit() {
  engine::Ref<GameStateController> self(this);
  engine::async::Task<ModalResponse> answer = OpenConfirmationPopup(Localized("confirm_exit"));
  const ModalResponse response = co_await answer;
  if (response != ModalResponse::Ok || !self) co_return;
  // Without a platform a confirmed quit has no effect.
  if (engine::Platform* platform = self->Context().PlatformOrNull()) platform->RequestQuit();
}

engine::async::Task<ModalResponse> GameStateController::OpenConfirmationPopup(const std::string& title) {
  // The class name is qualified because the member PopupController hides it inside this class.
  brelvin::PopupController* popup = PopupController.Get();
  // Without a popup nothing can be confirmed, so nothing is: the answer is a refusal.
  if (!popup) {
    engine::Log::Warning("No popup to ask \"{}\"", title);
    return engine::async::FromResult(ModalResponse::Cancel);
  }
  // A question already on screen is answered first; a second one would leave the first unanswered forever.
  if (popup->IsOpen()) return engine::async::FromResult(ModalResponse::Cancel);
  auto model = std::make_shared<PopupModel>();
  model->SetTitle(title);
  return popup->Open(std::move(model));
}

void GameStateController::Update(float /*dt*/) {
  if (Context().Input().GetKeyDown(engine::Key::Escape)) OnBackKey();
}

// One press undoes one layer, from the top down. With a popup over an open score board, the first
// press cancels the popup, the second closes the board, and the third goes to BackBeforeQuit and,
// if that declines, to the quit question.
void GameStateController::OnBackKey() {
  // The quit question is itself a popup, so pressing back again cancels it instead of asking
  // twice.
  if (brelvin::PopupController* popup = PopupController.Get(); popup && popup->IsOpen()) {
    popup->SetCancel();
    return;
  }
  if (IScoreBoard* board = ScoreBoard(); board && board->IsOpen()) {
    board->Close();
    return;
  }
  if (BackBeforeQuit && BackBeforeQuit()) return;
  (void)BeginQuit();
}

std::string GameStateController::Localized(std::string_view key) const {
  if (LocalizationManager* manager = LocalizationManager::Instance()) return manager->GetLocalizedValue(key);
  return std::string(LocalizationManager::kMissingText);
}

// --- the selection

ISelectionHandler* GameStateController::CurrentSelection() const {
  // The selection is stored in the step, not here, so a step change brings the new step's own
  // selection with it.
  return _currentStep ? _currentStep->CurrentSelection() : nullptr;
}

void GameStateController::SetCurrentSelection(ISelectionHandler* handler) {
  // Before the first step there is nowhere to keep a selection, and the handler is dropped.
  if (_currentStep) _currentStep->SetCurrentSelection(handler);
}

IScoreBoard* GameStateController::ScoreBoard() const {
  // GlobalScoreBoard is held as a plain component, so the result is null both when it is absent
  // and when it does not implement IScoreBoard.
  return dynamic_cast<IScoreBoard*>(GlobalScoreBoard.Get());
}
engine::Object* GameStateController::ScoreSelectorPanel() const {
  return _scoreSelectorPanel.Get();
}
SelectionIndicatorController* GameStateController::ScoreSelectionIndicator() const {
  return _scoreSelectionIndicator.Get();
}
engine::Object* GameStateController::MapSelectorPanel() const {
  return _mapSelectorPanel.Get();
}
SelectionIndicatorController* GameStateController::MapSelectionIndicator() const {
  return _mapSelectionIndicator.Get();
}

void GameStateController::ResetSelection() {
  if (std::shared_ptr<IGameStep> step = _currentStep) step->ResetSelection();
}

void GameStateController::ResetSelection(bool closeSelectionIndicator) {
  if (std::shared_ptr<IGameStep> step = _currentStep) step->ResetSelection(closeSelectionIndicator);
}

bool GameStateController::AcceptsHandEdits() const {
  return !_currentStep || dynamic_cast<const FreeScoreSheetGameStep*>(_currentStep.get()) != nullptr;
}

void GameStateController::SetActionPanel(engine::Component* panel) {
  CurrentActionPanel = panel;
}

ValidationPanel* GameStateController::CurrentValidation() const {
  // Null also when the open panel is of another kind: this reads the same field that
  // SetActionPanel writes, and one panel is tracked at a time.
  return dynamic_cast<ValidationPanel*>(CurrentActionPanel.Get());
}

void GameStateController::SetCurrentValidation(ValidationPanel* panel) {
  CurrentActionPanel = panel;
}

// --- the registry

void GameStateController::RegisterSelectionHandler(std::int32_t id, ISelectionBehaviour& selectionHandler) {
  // Built before the slot is touched, so if building throws, the handler already registered stays
  // in place.
  std::unique_ptr<ISelectionHandler> built = selectionHandler.BuildSelectionHandler();
  auto& slot = _selectionHandlerDictionary[id];
  // The new handler is in its slot before the old one is retired, so code run by the retirement
  // finds the new registration. On a first registration the old one is null and Retire returns at
  // once.
  std::unique_ptr<ISelectionHandler> replaced = std::exchange(slot, std::move(built));
  Retire(std::move(replaced));
}

// Takes ownership: the handler is destroyed when this returns, after Dispose has run on it.
void GameStateController::Retire(std::unique_ptr<ISelectionHandler> handler) {
  if (!handler) return;
  // A handler that goes while it is the step's selection (its element hidden by a map change, say) takes its
  // panel with it, and the step must not reach it any more.
  if (CurrentSelection() == handler.get()) {
    // Cleared before Reset, so whatever Reset runs no longer finds this handler as the selection.
    SetCurrentSelection(nullptr);
    handler->Reset();
  }
  handler->Dispose();
}

void GameStateController::UnregisterSelectionHandler(std::int32_t id) {
  auto it = _selectionHandlerDictionary.find(id);
  if (it == _selectionHandlerDictionary.end()) return;
  // Taken out of the map before it is retired, so a nested call with the same id finds nothing and
  // returns.
  std::unique_ptr<ISelectionHandler> handler = std::move(it->second);
  _selectionHandlerDictionary.erase(it);
  Retire(std::move(handler));
}

// --- the sheet

std::vector<PlayerModel*> GameStateController::AllPlayers() const {
  std::vector<PlayerModel*> players;
  if (PlayerModel* player = LocalPlayer.Get()) players.push_back(player);
  return players;
}

void GameStateController::ValidateLocations() {
  for (const auto& ref : Locations) {
    LocationController* view = ref.Get();
    LocationModel* model = view ? view->Model() : nullptr;
    if (!model) continue;
    // A temporary number is passed over and stays unvalidated, which is why SkipAction removes the
    // temporary ones before calling this.
    if (model->HasStreetNumber() && !model->IsValidated && !model->IsTemporary()) model->IsValidated = true;
    // The view redraws itself from the bis mark's change; the validation mark is not drawn.
    if (model->IsBis() && !model->HasStreetNumber()) model->SetIsBis(false);
  }
}

void GameStateController::ResetTempLocations() {
  for (const auto& ref : Locations) {
    LocationController* view = ref.Get();
    LocationModel* model = view ? view->Model() : nullptr;
    // A model marked temporary but without a number has nothing to take back and is left alone.
    if (model && model->IsTemporary() && model->HasStreetNumber()) view->ResetLocation();
  }
}

void GameStateController::ResetTempFences() {
  for (const auto& ref : Locations) {
    LocationController* view = ref.Get();
    // A fence is reached through its house view; a gap anywhere in the chain of view, fence and
    // model skips that house.
    FenceController* fence = view ? view->Fence.Get() : nullptr;
    FenceModel* model = fence ? fence->Model() : nullptr;
    if (model && model->IsTemporary()) fence->ResetFence();
  }
}

void GameStateController::ResetUnvalidatedLocations() {
  for (const auto& ref : Locations) {
    LocationController* view = ref.Get();
    LocationModel* model = view ? view->Model() : nullptr;
    if (!model) continue;
    // Unlike ResetTempLocations, this ignores the temporary mark: an unvalidated number goes
    // either way.
    if (model->HasStreetNumber() && !model->IsValidated) view->ResetLocation();
    // Tested after the erasure, so a bis mark whose number has just gone is removed in the same
    // pass.
    if (model->IsBis() && !model->HasStreetNumber()) model->SetIsBis(false);
  }
}

}  // namespace brelvin
