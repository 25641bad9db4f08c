#pragma once

#include "game/flow/GameStepBase.h"

#include <cstdint>
#include <string>

namespace brelvin {

class LocationController;
class LocationModel;

// Places the chosen card's number: the houses where it may go are marked, a press on one of them writes the
// number there as temporary with a small validation panel (a press on another house moves it, cancel takes
// it back), and validation writes it for good and goes on to the card's effect.
//
// The number goes only into an empty house: a written 0 is a number like any other.
class LocationSelectionGameStep : public GameStepBase {
 public:
  explicit LocationSelectionGameStep(GameStateController& controller) : GameStepBase(controller) {}

  bool CanUndo() const override { return false; }
  std::string Description() const override;
  bool HoldsPlans() const override { return true; }

  void Init() override;
  // A number that fits nowhere is no dead end: when no card of the hand fits either, the turn is refused as
  // the card step refuses it.
  void EnterState() override;
  void ExitState() override;
  // Takes the temporary number back and closes the panel.
  void ResetSelection() override { ResetSelection(true); }
  void ResetSelection(bool closeSelectionIndicator) override;

  // A card's number may go into `house`: it is empty (a written 0 is a number), neither a roundabout nor
  // overrun.
  static bool CanTakeNumber(const LocationModel& house);
  // Some number from `lower` to `bigger` may be written into `house` and keep its street ascending.
  static bool Fits(const LocationModel& house, std::int32_t lower, std::int32_t bigger);

  // The card's number; the temp agency widens the range.
  virtual std::int32_t GetBiggerStreetNumber();
  virtual std::int32_t GetLowerStreetNumber();
  // A house view's Selected: `sender` was pressed. Only an allowed, empty house takes the number.
  virtual void OnLocationPressed(LocationController& sender);
  // Writes the card's number into `location` as temporary and opens the panel.
  virtual void OnLocationSelected(LocationController& location);
  virtual void OnCancelButtonClick();
  // The number is validated: on to the card's effect.
  virtual void MoveToEffectStep();

 protected:
  void OnValidateButtonClick() override;
  // Opens the panel on `location` and wires its two buttons to validate and cancel.
  void OpenPanel(LocationController& location);
  std::int32_t CardNumber() const;
  EffectType CardEffect() const;

 private:
  // The card's number fits in no house: another card is pressed, or none fits and the turn is refused.
  bool _fitsNowhere = false;
  bool _refused = false;
};

}  // namespace brelvin
