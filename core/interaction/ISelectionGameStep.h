#pragma once

namespace engine {
class Object;
}

namespace brelvin {

class IScoreBoard;
class ISelectionHandler;
class SelectionIndicatorController;

// The owner of the current selection, as the selection framework and the selection handlers see it.
class ISelectionGameStep {
 public:
  virtual ~ISelectionGameStep() = default;
  // The handler that has just opened becomes the current selection.
  virtual void SetCurrentSelection(ISelectionHandler* handler) = 0;
  virtual IScoreBoard* ScoreBoard() const = 0;
  // The parent for panels opened on score-board elements, and their indicator.
  virtual engine::Object* ScoreSelectorPanel() const = 0;
  virtual SelectionIndicatorController* ScoreSelectionIndicator() const = 0;
  // The parent for panels opened on sheet elements, and their indicator.
  virtual engine::Object* MapSelectorPanel() const = 0;
  virtual SelectionIndicatorController* MapSelectionIndicator() const = 0;
  // Closes the current selection and every open panel; closes the indicators when asked.
  virtual void ResetSelection(bool closeSelectionIndicator) = 0;
  // The sheet's elements may be edited by hand now. A guided turn owns the sheet: its steps take their own
  // presses, and a hand-edit panel opened meanwhile would stay open over the rest of the game.
  virtual bool AcceptsHandEdits() const { return true; }
};

}  // namespace brelvin
