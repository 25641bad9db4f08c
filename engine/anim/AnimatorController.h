#pragma once

#include "engine/anim/AnimationCurve.h"
#include "engine/anim/IStateExitBehaviour.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// One keyed float property of a component on the animator's object or below it.
struct AnimationTrack {
  std::string path;       // slash-separated path below the animator's object; empty for the object itself
  std::string component;  // a type name known to the PropertyRegistry ("RectTransform", "CanvasGroup")
  std::string property;   // a float property of it ("AnchoredPosition.y", "Alpha", "LocalScale.x")
  AnimationCurve curve;   // value by seconds since the state started
};

enum class ConditionMode { Equals, NotEqual, Greater, Less };

struct AnimatorCondition {
  std::string parameter;
  ConditionMode mode = ConditionMode::Equals;
  int threshold = 0;
  bool Holds(int value) const;
};

// Leaves the state for `destination` when every condition holds and, with an exit time, once the state's
// normalized time (0 at the start, 1 at its length) has reached it.
struct AnimatorTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  std::optional<float> exitTime;
};

struct AnimatorState {
  std::string name;
  // Seconds; 0 takes the end of the longest track.
  float length = 0;
  bool loop = false;
  float speed = 1;
  std::vector<AnimationTrack> tracks;
  std::vector<AnimatorTransition> transitions;
  std::vector<std::shared_ptr<IStateExitBehaviour>> exitBehaviours;

  float Length() const;
};

// The state machine asset: states, integer parameters with their defaults, the state entered first and the
// transitions that may fire from any state. Built in C++ by the app (no asset files); shared by every
// animator that uses it, never changed once in use.
class AnimatorController {
 public:
  AnimatorState& AddState(std::string name);
  void AddParameter(std::string name, int defaultValue = 0);
  void SetDefaultState(std::string name) { _defaultState = std::move(name); }
  void AddAnyStateTransition(AnimatorTransition transition) { _anyState.push_back(std::move(transition)); }

  // A deque: the references AddState returns stay valid while more states are added.
  const std::deque<AnimatorState>& States() const { return _states; }
  std::deque<AnimatorState>& States() { return _states; }
  // -1 when absent.
  int StateIndex(std::string_view name) const;
  const AnimatorState* FindState(std::string_view name) const;
  // The default state, else the first one; -1 without states.
  int DefaultStateIndex() const;
  struct Parameter {
    std::string name;
    int defaultValue = 0;
  };
  const std::vector<Parameter>& Parameters() const { return _parameters; }
  int ParameterIndex(std::string_view name) const;
  const std::vector<AnimatorTransition>& AnyStateTransitions() const { return _anyState; }

 private:
  std::deque<AnimatorState> _states;
  std::vector<Parameter> _parameters;
  std::vector<AnimatorTransition> _anyState;
  std::string _defaultState;
};

}  // namespace engine
