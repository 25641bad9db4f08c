#pragma once

namespace engine {

class Animator;
struct AnimatorState;

// Why a state was left.
enum class StateExitReason {
  // The state ran to its end: an exit-time transition fired, or a non-looping state reached its length with
  // nowhere to go (the machine then holds its last frame).
  Finished,
  // A transition whose conditions on the integer parameters became true.
  Transition,
  // Play of another state, Stop, or a new controller: the state was cut short.
  Interrupted,
};

// A behaviour attached to a state of an animator controller; the animator calls it each time the machine
// leaves that state. Controllers are shared between objects, so the behaviour gets the animator that left.
class IStateExitBehaviour {
 public:
  virtual ~IStateExitBehaviour() = default;
  virtual void OnStateExit(Animator& animator, const AnimatorState& state, StateExitReason reason) = 0;
};

}  // namespace engine
