/*
 * Holds the state machine's data and answers lookups by name. Animator turns names into indices
 * here and uses them to reach states and its own copy of the parameter values, so positions must
 * stay fixed while an animator runs.
 */
#include "engine/anim/AnimatorController.h"

#include <algorithm>

namespace engine {

bool AnimatorCondition::Holds(int value) const {
  switch (mode) {
    case ConditionMode::Equals:
      return value == threshold;
    case ConditionMode::NotEqual:
      return value != threshold;
    case ConditionMode::Greater:
      return value > threshold;
    case ConditionMode::Less:
      return value < threshold;
  }
  return false;
}

float AnimatorState::Length() const {
  // A positive length wins over the tracks. Otherwise tracks ending at 0.5 and 1.2 give 1.2, and a
  // state without tracks gives 0.
  if (length > 0) return length;
  float end = 0;
  for (const auto& t : tracks) end = std::max(end, t.curve.EndTime());
  return end;
}

AnimatorState& AnimatorController::AddState(std::string name) {
  AnimatorState state;
  state.name = std::move(name);
  _states.push_back(std::move(state));
  return _states.back();
}

void AnimatorController::AddParameter(std::string name, int defaultValue) {
  _parameters.push_back({std::move(name), defaultValue});
}

int AnimatorController::StateIndex(std::string_view name) const {
  // With duplicate names the first state added is found.
  for (std::size_t i = 0; i < _states.size(); ++i)
    if (_states[i].name == name) return static_cast<int>(i);
  return -1;
}

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  const int i = StateIndex(name);
  return i < 0 ? nullptr : &_states[static_cast<std::size_t>(i)];
}

int AnimatorController::DefaultStateIndex() const {
  if (_states.empty()) return -1;
  const int i = StateIndex(_defaultState);
  // An unset or unknown default name falls back to the first state.
  return i < 0 ? 0 : i;
}

int AnimatorController::ParameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < _parameters.size(); ++i)
    if (_parameters[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace engine
