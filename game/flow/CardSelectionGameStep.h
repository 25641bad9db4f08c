#pragma once

#include "engine/async/Task.h"
#include "game/flow/CardStateArray.h"
#include "game/flow/GameStepBase.h"

#include <optional>
#include <string>

namespace brelvin {

class TurnCardController;

// The start of a guided turn: this turn's numbers are the last ones written, every house is allowed again,
// and the cards are dealt one after the other. When no card fits anywhere on the sheet, the turn is refused:
// every empty house shows as forbidden, the refusal board ticks its next box and the turn ends.
class CardSelectionGameStep : public GameStepBase {
 public:
  static constexpr double DealSeconds = 0.15;
  static constexpr double RefusalSeconds = 1.0;

  // With a non-empty `initialState` its entries are dealt instead of drawing.
  CardSelectionGameStep(GameStateController& controller, CardStateArray initialState = {});

  bool CanUndo() const override { return false; }
  bool MustValidate() const override { return false; }
  std::string Description() const override;

  void Init() override;

  // Deals every card of the controller's hand 150 ms apart (a preset entry each when `initialState` holds
  // them), starting each card's entry animation. Stops when `owner` is no longer the current step. The task
  // ends with the last card dealt.
  static engine::async::Task<void> Deal(GameStepBase& owner, const CardStateArray& initialState);
  // Some card of the hand fits somewhere on the sheet (a temp agency's card within two of its number).
  bool HasAnyAvailableSpot() const;
  bool HasAnyAvailableSpot(const TurnCardController& card) const;
  // Some card dealt in the hand's newest deal fits somewhere on the controller's sheet.
  static bool AnyDealtCardFits(const GameStateController& controller);
  static bool CardFits(const GameStateController& controller, const TurnCardController& card);
  // The turn is refused for `owner`: no card answers any more, every empty house shows as forbidden, the
  // refusal board ticks its next box and the turn ends. Stops when `owner` is no longer current.
  static engine::async::Task<void> Refuse(GameStepBase& owner);
  // The numbers a card may write: its own, and for the temp agency two more each way (never below 0).
  static std::pair<int, int> RangeOf(const TurnCardController& card);

 private:
  engine::async::Task<void> Run();

  CardStateArray _initialState;
};

}  // namespace brelvin
