#pragma once

#include "core/interaction/GameStateControllerBase.h"
#include "core/interaction/IGameStep.h"
#include "core/interaction/ModalResponse.h"
#include "engine/async/Task.h"
#include "engine/rx/Subject.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Ref.h"
#include "game/flow/CardState.h"
#include "game/flow/CardStateArray.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace brelvin {

class ActionBarController;
class BisBoardController;
class FenceController;
class GameConfigurationModel;
class HousingEstatePartController;
class ISelectionBehaviour;
class LocationController;
class PlansModel;
class PlayerModel;
class PointerHandler;
class PoolBoardController;
class PopupController;
class RealEstateBoardController;
class RefusalBoardController;
class SelectionIndicatorController;
class TempAgencyBoardController;
class TopButtonController;
class TurnCardController;
class TurnCardGroup;
class PlanCardModel;
class LandscaperModel;
class RealEstateTypeModel;
class ValidationPanel;

// The one component that drives a game: it holds the current step, moves from step to step, shows the action
// bar's buttons for each, publishes the step's instruction line, answers the back key, asks before quitting
// or restarting, keeps the selection handlers that score elements register, and gives the steps the sheet.
//
// When it starts it collects every house view of the scene, groups them by street, and one frame later
// moves to a new free score sheet, which loads the saved game.
//
// The scene provides (every field below marked "scene"; all may be absent, each operation then skips what is
// missing):
// - ActionBar, and SkipButton, UndoButton, ValidateButton: the bar and its top buttons; the bar's button
//   presses are bound to SkipAction, UndoAction, ValidateAction and RestartGame (BindActionBarButtons does
//   it);
// - an instruction text: bind it with BindInstructionText, or listen to CurrentInstructionChanged;
// - PopupController: the modal popup (needed to restart and to quit: without it neither is asked nor done);
// - _mapSelectorPanel, _mapSelectionIndicator, _scoreSelectorPanel, _scoreSelectionIndicator: the parents of
//   the panels opened on sheet and score-board elements, and the two selection frames;
// - BackgroundPointerHandler (the background behind the sheet), OverlayPointerHandler (a full-screen overlay,
//   inactive);
// - GlobalScoreBoard: a component that implements IScoreBoard;
// - the boards, DoomsdayBoard, GameConfiguration, PlansModel and LocalPlayer (the free sheet loads the game
//   through it).
// The house views are found by the controller itself, anywhere in the scene.
class GameStateController : public GameStateControllerBase {
 public:
  using StepFactory = std::function<std::shared_ptr<IGameStep>(GameStateController&)>;

  // --- scene
  engine::Ref<PointerHandler> OverlayPointerHandler;
  engine::Ref<PointerHandler> BackgroundPointerHandler;
  // Raised with the new step's Description on every step change.
  engine::rx::Event<const std::string&> CurrentInstructionChanged;
  // Raised once a restart is confirmed, before the new free sheet clears the old one.
  engine::rx::Event<> GameRestarted;
  // A view state that the back key undoes before it asks to quit (a zoomed map): true when it took the key.
  std::function<bool()> BackBeforeQuit;
  engine::Ref<engine::Object> DoomsdayBoard;
  engine::Ref<engine::Component> GlobalScoreBoard;
  engine::Ref<RealEstateBoardController> RealEstateBoard;
  engine::Ref<TempAgencyBoardController> TempAgencyBoard;
  engine::Ref<PoolBoardController> PoolBoard;
  engine::Ref<RefusalBoardController> RefusalBoard;
  engine::Ref<BisBoardController> BisBoard;
  engine::Ref<brelvin::PopupController> PopupController;
  engine::Ref<TopButtonController> SkipButton;
  engine::Ref<TopButtonController> UndoButton;
  engine::Ref<TopButtonController> ValidateButton;
  engine::Ref<ActionBarController> ActionBar;
  // Named as the layout data names them.
  engine::Ref<SelectionIndicatorController> _scoreSelectionIndicator;
  engine::Ref<engine::Object> _scoreSelectorPanel;
  engine::Ref<engine::Object> _mapSelectorPanel;
  engine::Ref<SelectionIndicatorController> _mapSelectionIndicator;
  engine::Ref<GameConfigurationModel> GameConfiguration;
  engine::Ref<brelvin::PlansModel> PlansModel;
  engine::Ref<PlayerModel> LocalPlayer;
  // The turn cards, dealt in this order, and the hand that reports the one pressed.
  std::vector<engine::Ref<TurnCardController>> TurnCards;
  engine::Ref<brelvin::TurnCardGroup> TurnCardGroup;
  // Shows a plan completed this turn to the player (it grows, stays a moment, goes back); the task ends
  // when it is back. Without it the turn end shows nothing.
  std::function<engine::async::Task<void>(PlanCardModel&)> ShowCompletedPlan;
  // Opens the score board at the game's end without reopening a board already open. Without it the game
  // end opens GlobalScoreBoard through its IScoreBoard only if it can.
  std::function<void()> OpenScoreBoard;

  // Raised by the real-estate board's size views when the player presses one, with its model.
  engine::rx::Event<RealEstateTypeModel&> RealEstateSizeSelected;
  // The park track of each street, indexed by street number; found below the player's sheet at start-up
  // when the scene gives none.
  std::vector<engine::Ref<LandscaperModel>> Landscapers;

  // --- the guided turn
  // The card chosen this turn, and its face as it was when pressed: the steps read the copy, so a card
  // dealt again meanwhile cannot change this turn's number or effect.
  engine::Ref<TurnCardController> SelectedCard;
  CardState SelectedCardState;
  // A preset deal used instead of drawing; stays empty in the app.
  CardStateArray InitialCardState;

  // --- what the steps edit
  // The validation panel the current step has open, or none.
  engine::Ref<engine::Component> CurrentActionPanel;
  engine::Ref<FenceController> CurrentEditedFence;
  engine::Ref<HousingEstatePartController> CurrentEditedHousingEstatePart;
  engine::Ref<LocationController> CurrentEditedLoc;

  // --- found at start-up
  // Every house view of the scene, in tree order; and the same views by street number.
  std::vector<engine::Ref<LocationController>> Locations;
  std::map<std::int32_t, std::vector<engine::Ref<LocationController>>> LocationsDictionary;

  // --- where undo and skip lead: the guided turn's number placement and its turn end. Until they are set,
  // undo and skip change nothing (and say so in the log).
  StepFactory LocationSelectionStepFactory;
  StepFactory TurnEndStepFactory;
  // Undo goes back to the guided turn's number placement and skip on to its turn end.
  void UseGuidedTurn();

  ~GameStateController() override;

  // Deals the turn cards as a card selection does, without its refusal: the app's own deal at start-up and
  // after a restart, so a card pressed on the free sheet carries a real deal. The deal stops when the
  // current step is left.
  void DealTurnCards();

  // --- the steps
  IGameStep* CurrentStep() const { return _currentStep.get(); }
  // The instruction line of the current step ("" before the first step).
  const std::string& CurrentInstruction() const { return _currentInstruction; }
  // Writes every published instruction line into `text` for as long as both live.
  void BindInstructionText(engine::Text& text);
  // Binds the presses of the action bar's four buttons (the engine::Button on each of its button objects) to
  // SkipAction, UndoAction, ValidateAction and RestartGame. Binding again replaces the earlier binding.
  void BindActionBarButtons();

  engine::async::Task<void> MoveToStep(std::shared_ptr<IGameStep> step) override;
  // ExitState then EnterState of the current step, without Init.
  void ReloadCurrentStep();

  // --- the action bar's buttons
  void UndoAction();
  void SkipAction();
  void ValidateAction();
  engine::async::Task<void> RestartGame();
  // Asks "confirm_exit" and quits the app on Ok.
  engine::async::Task<void> BeginQuit();
  // A popup titled `title` with Ok and Cancel; the task gives the answer.
  engine::async::Task<ModalResponse> OpenConfirmationPopup(const std::string& title);

  // --- the selection
  ISelectionHandler* CurrentSelection() const override;
  void SetCurrentSelection(ISelectionHandler* handler) override;
  IScoreBoard* ScoreBoard() const override;
  engine::Object* ScoreSelectorPanel() const override;
  SelectionIndicatorController* ScoreSelectionIndicator() const override;
  engine::Object* MapSelectorPanel() const override;
  SelectionIndicatorController* MapSelectionIndicator() const override;
  void ResetSelection();
  void ResetSelection(bool closeSelectionIndicator) override;
  // Only on the free score sheet (or before the first step): the guided steps take their own presses.
  bool AcceptsHandEdits() const override;

  void SetActionPanel(engine::Component* panel) override;
  ValidationPanel* CurrentValidation() const;
  void SetCurrentValidation(ValidationPanel* panel);

  // --- the handlers that score elements register
  void RegisterSelectionHandler(std::int32_t id, ISelectionBehaviour& selectionHandler) override;
  void UnregisterSelectionHandler(std::int32_t id) override;
  const std::map<std::int32_t, std::unique_ptr<ISelectionHandler>>& SelectionBehaviourDictionary() const {
    return _selectionHandlerDictionary;
  }

  // --- the sheet
  // The game is solo: every loop over the players runs over this one.
  std::vector<PlayerModel*> AllPlayers() const;
  // Confirms this turn's numbers: each written, unconfirmed, not temporary number becomes validated; a bis
  // mark without a number goes; every house is redrawn.
  void ValidateLocations();
  // Takes back every temporary number.
  void ResetTempLocations();
  // Takes back every temporary fence.
  void ResetTempFences();
  // Erases every number written since the last ValidateLocations, and bis marks left without a number.
  void ResetUnvalidatedLocations();

 protected:
  void Start() override;
  void Update(float dt) override;
  void OnDestroy() override;

 private:
  void Retire(std::unique_ptr<ISelectionHandler> handler);
  void CollectLocations();
  engine::async::Task<void> DelayedStart();
  void OnBackKey();
  void OnCanValidateChanged();
  std::string Localized(std::string_view key) const;

  std::shared_ptr<IGameStep> _currentStep;
  // Counts the step changes: a change still running checks it after each wait and stops once it is stale.
  std::uint64_t _stepGeneration = 0;
  engine::rx::Event<IGameStep&>::Token _canValidateToken = 0;
  std::string _currentInstruction;
  std::map<std::int32_t, std::unique_ptr<ISelectionHandler>> _selectionHandlerDictionary;
  engine::rx::CompositeSubscription _barButtons;
};

}  // namespace brelvin
