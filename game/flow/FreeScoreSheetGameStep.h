#pragma once

#include "core/interaction/ISelectionGameStep.h"
#include "core/persistence/DateTime.h"
#include "engine/rx/Subscription.h"
#include "engine/scene/Ref.h"
#include "game/flow/GameStepBase.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace brelvin {

class PointerHandler;
class RefusalBoardController;
class TempAgencyBoardController;

// The step the app starts in and comes back to after a restart: the paper sheet's twin, filled freely in any
// order, with nothing temporary and nothing to validate. It loads the saved game when it starts (or clears
// the sheet for a new game), shows when the game began, and offers the restart button only.
//
// It owns the selection of the sheet's elements while it is current: the handlers it builds get the step
// itself as their ISelectionGameStep, and a reset of the selection closes them all.
class FreeScoreSheetGameStep : public GameStepBase, public ISelectionGameStep {
 public:
  // The instruction line's table entry: "{0}" is the start date, "{1}" the start time.
  static constexpr std::string_view DescriptionKey = "step_free_score_sheet";

  // With `reset` false the step loads the saved game; with true it clears the sheet for a new one.
  FreeScoreSheetGameStep(GameStateController& controller, bool reset);
  ~FreeScoreSheetGameStep() override;

  bool CanUndo() const override { return false; }
  bool CanRestart() const override { return true; }
  bool MustValidate() const override { return false; }
  // "Partie démarrée le 24/12/2026 à 20:41." in the device's language and short formats.
  std::string Description() const override;

  void Init() override;
  void EnterState() override;
  void ExitState() override;
  void ResetSelection() override { RestoreAll(true); }
  void ResetSelection(bool closeSelectionIndicator) override { RestoreAll(closeSelectionIndicator); }

  // --- ISelectionGameStep: the controller's panels and frames, this step's selection
  void SetCurrentSelection(ISelectionHandler* handler) override {
    GameStepBase::SetCurrentSelection(handler);
  }
  IScoreBoard* ScoreBoard() const override;
  engine::Object* ScoreSelectorPanel() const override;
  SelectionIndicatorController* ScoreSelectionIndicator() const override;
  engine::Object* MapSelectorPanel() const override;
  SelectionIndicatorController* MapSelectionIndicator() const override;

  bool Resets() const { return _reset; }
  DateTime StartDate() const { return _startDate; }

 protected:
  // Closes the current selection, every handler's panels and the open validation panel; and both selection
  // frames when asked.
  void RestoreAll(bool closeSelectionIndicator);
  // Makes each house selectable where a number may still go, every fence with a house after it editable,
  // and the estate segments not selectable.
  void PrepareSheet();

  void OnResetCurrentValidation() override;

  // The handlers this step built for the sheet's elements, disposed when it is left.
  std::vector<std::unique_ptr<ISelectionHandler>> _selectionHandlers;

 private:
  // The score board's temp-agency and refusal boards, or else the controller's own.
  TempAgencyBoardController* TempAgencyBoardView() const;
  RefusalBoardController* RefusalBoardView() const;

  engine::Ref<PointerHandler> _background;
  std::uint64_t _backgroundToken = 0;
  engine::rx::Subscription _scoreBoardOpeningSubscription;
  bool _reset;
  DateTime _startDate{};
};

}  // namespace brelvin
