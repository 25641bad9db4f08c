#pragma once

#include "engine/rx/Subject.h"

#include <string>

namespace brelvin {

class ISelectionHandler;

// One stay in a step of the game: what the action bar shows for it, the instruction line, and the hooks the
// game state controller calls when the step becomes current and when it is replaced.
class IGameStep {
 public:
  virtual ~IGameStep() = default;

  // The restart button is shown, and a restart acts.
  virtual bool CanRestart() const = 0;
  // The undo button is shown, and an undo acts.
  virtual bool CanUndo() const = 0;
  // The validate button is enabled.
  virtual bool CanValidate() const = 0;
  // The selection handler open in this step, or none.
  virtual ISelectionHandler* CurrentSelection() const = 0;
  virtual void SetCurrentSelection(ISelectionHandler* handler) = 0;
  // The instruction line while the step is current.
  virtual std::string Description() const = 0;
  // The validate button is shown.
  virtual bool MustValidate() const = 0;
  // The skip button is shown, and a skip acts.
  virtual bool Skippable() const = 0;
  // Raised with the step each time CanValidate is written.
  virtual engine::rx::Event<IGameStep&>& CanValidateChanged() = 0;

  // Subscribes to the views the step listens to; ExitState undoes it.
  virtual void EnterState() = 0;
  virtual void ExitState() = 0;
  // Prepares the sheet for the step. May start asynchronous work and return at its first wait.
  virtual void Init() = 0;
  // Closes whatever the step has open (and, when asked, the selection frames).
  virtual void ResetSelection() = 0;
  virtual void ResetSelection(bool closeSelectionIndicator) = 0;
  // The validate button was pressed.
  virtual void ValidateAction() = 0;
};

}  // namespace brelvin
