#pragma once

#include "engine/anim/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

struct AnimatableProperty;

// Plays the states of an AnimatorController on its object: each Update (game time) advances the current
// state, writes its tracks through the PropertyRegistry setters and follows the transitions. Leaving a state
// calls its exit behaviours (with the reason); a non-looping state that reaches its end with no transition
// to take calls them too, once, and holds its last frame.
//
// Play samples the new state at time 0 at once, so the frame that starts an animation already shows its
// first pose. Condition transitions are evaluated every Update and at once by SetInteger (unless the
// animator is inactive or an exit behaviour is running: then at the next Update). One transition at most per
// evaluation. Entering the new state comes before the old state's exit behaviours run, so a behaviour may
// Play another state. Each visit of a state notifies its exit at most once. Steady-state updates allocate
// nothing.
class Animator : public Component {
 public:
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const AnimatorController* Controller() const { return _controller.get(); }

  // Starts `state` from its beginning, leaving the current one (Interrupted). Unknown names are a warning.
  void Play(std::string_view state);
  // Leaves the current state (Interrupted) and stops; the values stay where they are.
  void Stop();
  void SetInteger(std::string_view name, int value);
  int GetInteger(std::string_view name) const;

  const AnimatorState* CurrentState() const;
  std::string_view CurrentStateName() const;
  bool IsInState(std::string_view name) const { return CurrentStateName() == name; }
  float StateTime() const { return _time; }
  // 0 at the start of the state, 1 at its length (beyond 1 for a looping state that wrapped).
  float NormalizedTime() const;
  // A non-looping state has run to its end and the machine holds its last frame.
  bool HasFinished() const { return _finishedNotified; }
  float Speed() const { return _speed; }
  void SetSpeed(float speed) { _speed = speed; }

 protected:
  void OnEnable() override;
  void Update(float dt) override;

 private:
  struct Binding {
    Ref<Component> target;
    const AnimatableProperty* property = nullptr;
  };
  void Enter(int stateIndex);
  void Leave(StateExitReason reason);
  void Sample();
  void Bind(int stateIndex);
  bool TryConditionTransitions();
  bool TryExitTimeTransitions();
  bool Switch(int stateIndex, StateExitReason reason);
  bool Conditions(const std::vector<AnimatorCondition>& conditions) const;
  void NotifyExit(int stateIndex, StateExitReason reason);

  std::shared_ptr<const AnimatorController> _controller;
  std::vector<int> _parameters;
  std::vector<Binding> _bindings;
  int _state = -1;
  float _time = 0;
  float _speed = 1;
  bool _finishedNotified = false;
  int _notifyDepth = 0;
};

}  // namespace engine
