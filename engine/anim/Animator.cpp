/*
 * Runs a state machine over a shared controller and writes the current state's curves into
 * component properties. Update tries condition transitions, advances and samples the state, then
 * tries exit-time transitions. A change of state goes through Switch, which enters the new state
 * (Bind, then Sample at time 0) before NotifyExit reports the old one. A negative _state means
 * stopped, and _finishedNotified keeps one visit from being reported twice.
 */
#include "engine/anim/Animator.h"

#include "engine/AppContext.h"
#include "engine/anim/PropertyRegistry.h"
#include "engine/async/Scheduler.h"
#include "engine/log/Log.h"
#include "engine/scene/Object.h"

#include <cmath>
#include <exception>

namespace engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  // Setting the same controller again neither restarts the state nor resets the parameters.
  if (controller == _controller) return;
  // Leaves before the swap, because NotifyExit looks the old state up by index in _controller.
  if (_state >= 0) Leave(StateExitReason::Interrupted);
  _controller = std::move(controller);
  _parameters.clear();
  _bindings.clear();
  if (!_controller) return;
  for (const auto& p : _controller->Parameters()) _parameters.push_back(p.defaultValue);
  std::size_t tracks = 0;
  for (const auto& s : _controller->States()) tracks = std::max(tracks, s.tracks.size());
  _bindings.reserve(tracks);  // entering a state never allocates after this
  // While inactive nothing is entered here; OnEnable does it when it finds _state negative.
  if (IsActiveAndEnabled()) Enter(_controller->DefaultStateIndex());
}

const AnimatorState* Animator::CurrentState() const {
  if (!_controller || _state < 0) return nullptr;
  return &_controller->States()[static_cast<std::size_t>(_state)];
}

std::string_view Animator::CurrentStateName() const {
  const AnimatorState* s = CurrentState();
  return s ? std::string_view(s->name) : std::string_view{};
}

float Animator::NormalizedTime() const {
  const AnimatorState* s = CurrentState();
  if (!s) return 0;
  const float length = s->Length();
  // A state without length counts as complete from the start, so exit times up to 1 are reached at
  // once.
  return length > 0 ? _time / length : 1.0f;
}

void Animator::Play(std::string_view state) {
  if (!_controller) {
    Log::Warning("Animator on '{}': Play(\"{}\") without a controller", GetObject().Name(), state);
    return;
  }
  const int index = _controller->StateIndex(state);
  if (index < 0) {
    Log::Warning("Animator on '{}' has no state \"{}\"", GetObject().Name(), state);
    return;
  }
  Switch(index, StateExitReason::Interrupted);
}

void Animator::Stop() {
  if (_state >= 0) Leave(StateExitReason::Interrupted);
}

void Animator::Leave(StateExitReason reason) {
  // Both values are saved first and the machine is already stopped when the behaviours run, so a
  // Play from one of them starts cleanly and is not undone here.
  const int old = _state;
  const bool notified = _finishedNotified;
  _state = -1;
  _bindings.clear();
  if (old >= 0 && !notified) NotifyExit(old, reason);
}

bool Animator::Switch(int stateIndex, StateExitReason reason) {
  // Enter overwrites the index and the flag, so the old visit's values are taken beforehand.
  // Switching to the current state is allowed and restarts it.
  const int old = _state;
  const bool notified = _finishedNotified;
  // Enter first: an exit behaviour that starts another state must have the last word.
  Enter(stateIndex);
  if (old >= 0 && !notified) NotifyExit(old, reason);
  return true;
}

void Animator::SetInteger(std::string_view name, int value) {
  const int index = _controller ? _controller->ParameterIndex(name) : -1;
  if (index < 0) {
    Log::Warning("Animator on '{}' has no parameter \"{}\"", GetObject().Name(), name);
    return;
  }
  _parameters[static_cast<std::size_t>(index)] = value;
  // Inside an exit behaviour the value is just stored, so several parameters can be set before the
  // next Update evaluates them together.
  if (_notifyDepth == 0 && IsActiveAndEnabled()) TryConditionTransitions();
}

int Animator::GetInteger(std::string_view name) const {
  const int index = _controller ? _controller->ParameterIndex(name) : -1;
  return index < 0 ? 0 : _parameters[static_cast<std::size_t>(index)];
}

void Animator::Enter(int stateIndex) {
  _state = stateIndex;
  _time = 0;
  _finishedNotified = false;
  // A controller without states gives -1 as its default, which leaves the machine stopped.
  if (stateIndex < 0) return;
  Bind(stateIndex);
  Sample();
}

// Resolves paths and property names once per entry, so Sample needs no lookups. An object added
// later is picked up when a state is next entered. A track that fails to resolve logs a warning
// and stays unbound while the others play.
void Animator::Bind(int stateIndex) {
  _bindings.clear();
  const AnimatorState& state = _controller->States()[static_cast<std::size_t>(stateIndex)];
  for (const AnimationTrack& track : state.tracks) {
    Binding binding;
    Object* target = track.path.empty() ? &GetObject() : GetObject().Find(track.path);
    const AnimatableProperty* property = Context().Properties().Find(track.component, track.property);
    if (!target) {
      Log::Warning("Animator on '{}', state \"{}\": no object at \"{}\"", GetObject().Name(), state.name,
                   track.path);
    } else if (!property || property->kind != PropertyKind::Float) {
      Log::Warning("Animator on '{}', state \"{}\": {}.{} is not an animatable float", GetObject().Name(),
                   state.name, track.component, track.property);
    } else if (Component* component = property->find(*target)) {
      binding.target = component;
      binding.property = property;
    } else {
      Log::Warning("Animator on '{}', state \"{}\": '{}' has no {}", GetObject().Name(), state.name,
                   target->Name(), track.component);
    }
    _bindings.push_back(binding);  // one per track, bound or not, so indices match
  }
}

void Animator::Sample() {
  const AnimatorState* state = CurrentState();
  if (!state) return;
  const float length = state->Length();
  float t = _time;
  if (state->loop && length > 0) {
    // Wraps the sampling time but leaves _time growing: with a length of 2 and _time at 5, the
    // curves are read at 1 while NormalizedTime gives 2.5.
    t = std::fmod(_time, length);
  } else if (length > 0 && t > length) {
    t = length;
  }
  for (std::size_t i = 0; i < _bindings.size() && i < state->tracks.size(); ++i) {
    const Binding& b = _bindings[i];
    if (!b.property) continue;
    // The target is looked up on each sample, and a null one skips its own track alone.
    if (Component* c = b.target.Get()) b.property->setFloat(*c, state->tracks[i].curve.Evaluate(t));
  }
}

// An empty list holds, so callers that need a real condition check for that themselves. An unknown
// parameter is compared as 0.
bool Animator::Conditions(const std::vector<AnimatorCondition>& conditions) const {
  for (const auto& c : conditions) {
    const int index = _controller->ParameterIndex(c.parameter);
    const int value = index < 0 ? 0 : _parameters[static_cast<std::size_t>(index)];
    if (!c.Holds(value)) return false;
  }
  return true;
}

bool Animator::TryConditionTransitions() {
  if (!_controller || _state < 0) return false;
  // Transitions from any state take precedence over the state's own, and in each list the first
  // usable one wins.
  for (const auto& t : _controller->AnyStateTransitions()) {
    if (t.conditions.empty() || !Conditions(t.conditions)) continue;
    const int dest = _controller->StateIndex(t.destination);
    // Without the check against the current state, a condition that stays true would restart that
    // state at every evaluation.
    if (dest < 0 || dest == _state) continue;
    // Returns at once: the exit behaviours may have changed the state or the controller, so the
    // loop must not go on.
    return Switch(dest, StateExitReason::Transition);
  }
  const AnimatorState& state = _controller->States()[static_cast<std::size_t>(_state)];
  for (const auto& t : state.transitions) {
    // Transitions with an exit time are left to TryExitTimeTransitions, which checks their
    // conditions too.
    if (t.exitTime || t.conditions.empty() || !Conditions(t.conditions)) continue;
    const int dest = _controller->StateIndex(t.destination);
    if (dest < 0) continue;
    return Switch(dest, StateExitReason::Transition);
  }
  return false;
}

bool Animator::TryExitTimeTransitions() {
  if (!_controller || _state < 0) return false;
  const AnimatorState& state = _controller->States()[static_cast<std::size_t>(_state)];
  const float normalized = NormalizedTime();
  for (const auto& t : state.transitions) {
    // A transition with neither conditions nor an exit time leaves at the end of the state.
    const float exitTime = t.exitTime ? *t.exitTime : (t.conditions.empty() ? 1.0f : -1.0f);
    // The -1 above skips transitions that have conditions alone, as TryConditionTransitions
    // handles those. An exit time of 0.75 in a state of length 2 is reached once _time is 1.5. In
    // a loop normalized keeps growing, so an exit time stays reached after the first pass.
    if (exitTime < 0 || normalized < exitTime || !Conditions(t.conditions)) continue;
    const int dest = _controller->StateIndex(t.destination);
    if (dest < 0) continue;
    return Switch(dest, StateExitReason::Finished);
  }
  return false;
}

void Animator::NotifyExit(int stateIndex, StateExitReason reason) {
  // The behaviours may replace the controller or play another state: hold on to what they are called for.
  const std::shared_ptr<const AnimatorController> keep = _controller;
  if (!keep) return;
  const AnimatorState& state = keep->States()[static_cast<std::size_t>(stateIndex)];
  // A count, not a flag, because a behaviour that calls Play can nest another NotifyExit. The
  // guard lowers it even when an exception escapes the loop.
  ++_notifyDepth;
  struct Done {
    int& depth;
    ~Done() { --depth; }
  } done{_notifyDepth};
  for (const auto& behaviour : state.exitBehaviours) {
    if (!behaviour) continue;
    // A standard exception from one behaviour is logged, and the remaining ones still run.
    try {
      behaviour->OnStateExit(*this, state, reason);
    } catch (const std::exception& e) {
      Log::Error("An exit behaviour of state \"{}\" on '{}' failed: {}", state.name, GetObject().Name(),
                 e.what());
    }
  }
}

void Animator::OnEnable() {
  // A state interrupted by disabling resumes where it was; a stopped machine starts again from the
  // default state.
  if (_controller && _state < 0) Enter(_controller->DefaultStateIndex());
}

void Animator::Update(float dt) {
  if (!_controller || _state < 0) return;
  // A transition uses up this Update: the new state was sampled at time 0 and does not receive dt.
  if (TryConditionTransitions()) return;
  const AnimatorState& state = _controller->States()[static_cast<std::size_t>(_state)];
  // After the finish, time stands still and nothing is written, but transitions are still tried,
  // so the held state can be left.
  if (!_finishedNotified) {
    _time += dt * state.speed * _speed;
    Sample();
    // A state that is still playing needs the next frame, even through a stretch where nothing moves.
    Context().Scheduler().KeepAwake();
  }
  if (TryExitTimeTransitions()) return;
  if (!state.loop && !_finishedNotified && _time >= state.Length()) {
    // Set before the call: if a behaviour plays another state, Switch then does not report this
    // visit again, and Enter clears the flag for the new state. Setting it afterwards would mark
    // the new state as finished.
    _finishedNotified = true;
    NotifyExit(_state, StateExitReason::Finished);
  }
}

}  // namespace engine
