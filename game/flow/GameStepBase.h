#pragma once

#include "core/interaction/IGameStep.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Ref.h"

#include "game/flow/EffectType.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {
class Component;
}

namespace brelvin {

class GameStateController;
class ISelectionHandler;
class LocationController;
class SelectableItem;
class TurnCardController;
class TurnCardGroup;
class ValidationPanel;

// What every step of the turn flow shares: its controller, the validate flag and its event, the small
// validation panel that opens next to a house, and the clean-up of the house, fence and panel being edited.
//
// A step is a plain object made for one stay: the controller holds it while it is current and drops it when
// it is replaced. A sequence of the step that waits (an animation, a delay) keeps the step alive with
// shared_from_this() and goes on after each wait only while IsCurrent().
class GameStepBase : public IGameStep, public std::enable_shared_from_this<GameStepBase> {
 public:
  explicit GameStepBase(GameStateController& controller);
  ~GameStepBase() override = default;
  GameStepBase(const GameStepBase&) = delete;
  GameStepBase& operator=(const GameStepBase&) = delete;

  // The controller; throws std::logic_error once it has been destroyed (a step never outlives it in use).
  GameStateController& Controller() const;
  // This step is the controller's current one.
  bool IsCurrent() const;

  bool CanValidate() const final { return _canValidate; }
  // Stores the flag and raises CanValidateChanged, also when the value does not change.
  virtual void SetCanValidate(bool value);
  engine::rx::Event<IGameStep&>& CanValidateChanged() final { return _canValidateChanged; }
  // Ignored while the step's own sequence runs (a board ticking, the turn moving on): a second press must
  // not move the flow on twice.
  void ValidateAction() final {
    if (!_sequenceRunning) OnValidateButtonClick();
  }

  bool Skippable() const override { return false; }
  bool CanUndo() const override { return true; }
  bool CanRestart() const override { return false; }
  bool MustValidate() const override { return true; }
  ISelectionHandler* CurrentSelection() const override { return _currentSelection; }
  void SetCurrentSelection(ISelectionHandler* handler) override { _currentSelection = handler; }

  // Listens to the turn cards: in every step a card press leads to that card's number placement.
  void EnterState() override;
  void ExitState() override;
  void ResetSelection() override {}
  void ResetSelection(bool /*closeSelectionIndicator*/) override {}

  // Closes the panel the controller holds for this step (after OnResetCurrentValidation); none, nothing.
  virtual void ResetCurrentValidation();

  // A step's instruction line: the string table's text under `key`, or `french` (the line as the game has
  // always written it) in an app without its tables.
  static std::string Instruction(std::string_view key, std::string_view french);

  // A guided turn's step: while it is current, only the turn end may complete a plan.
  virtual bool HoldsPlans() const { return false; }
  // The step's own waiting sequence is under way: validate, skip and undo wait for it.
  bool SequenceRunning() const { return _sequenceRunning; }
  void SetSequenceRunning(bool value) { _sequenceRunning = value; }

  // The step that places the number of a card with `effect`.
  static std::shared_ptr<IGameStep> BuildLocationSelectionStep(GameStateController& controller,
                                                               EffectType effect);

 protected:
  // The validation panel ("Prefabs/Validation") as a child of `location`, opened below it when the element
  // sits in the upper part of the screen. The caller keeps it as the controller's CurrentValidation and
  // wires its buttons. Throws std::logic_error when the template carries no ValidationPanel.
  virtual ValidationPanel& BuildValidationPanel(engine::Component& location);
  virtual void OnValidateButtonClick() {}
  // Forgets the listeners of the open validation panel's two buttons.
  virtual void OnResetCurrentValidation();

  void ValidateLocations();
  void ResetTempFences();
  void ResetUnvalidatedLocations();
  // Closes the panel and takes back the edited house's (or fence's) mark if it was only temporary; the
  // edited element is forgotten only when asked.
  void ResetCurrentLoc(bool nullifyCurrent);
  void ResetCurrentFence(bool nullifyCurrent);

  // Raises a house view's Selected when the player presses that house (on its house's selectable item),
  // from now until StopListeningToHouses or the step's exit.
  void ListenToHouses();
  // ListenToHouses, and `pressed` called with this step and the pressed house's view on each press made
  // while this step is current, until StopListeningToHouses or the step's exit.
  using HousePressed = void (*)(GameStepBase& step, LocationController& house);
  void ListenToHousePresses(HousePressed pressed);
  void StopListeningToHouses();

  // Keeps the step alive across a wait of its sequence.
  std::shared_ptr<GameStepBase> Self() { return shared_from_this(); }

 private:
  void OnCardSelected(TurnCardController& card);

  engine::Ref<TurnCardGroup> _cardGroup;
  std::uint64_t _cardToken = 0;
  std::vector<std::pair<engine::Ref<SelectableItem>, std::uint64_t>> _houseTokens;
  std::vector<std::pair<engine::Ref<LocationController>, std::uint64_t>> _pressTokens;
  bool _sequenceRunning = false;

  engine::rx::Event<IGameStep&> _canValidateChanged;
  bool _canValidate = false;
  engine::Ref<GameStateController> _controller;
  ISelectionHandler* _currentSelection = nullptr;
};

}  // namespace brelvin
