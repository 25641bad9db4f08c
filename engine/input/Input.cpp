/*
 * Turns pointer and key events into state that can be polled: what is held, and what changed since
 * BeginFrame. A change is marked only when the held state flips, so a repeated Down leaves no
 * second mark.
 */
#include "engine/input/Input.h"

#include "engine/input/PointerEvent.h"

#include <algorithm>

namespace engine {

void Input::Press(int b) {
  if (!_held[b]) _down[b] = true;
  _held[b] = true;
}

void Input::Release(int b) {
  if (_held[b]) _up[b] = true;
  _held[b] = false;
}

void Input::BeginFrame() {
  // Held buttons and keys outlast the frame. A press and release within one frame leave both marks
  // set and nothing held.
  _down.fill(false);
  _up.fill(false);
  _keyDown.fill(false);
  _keyUp.fill(false);
  _scroll = {};
}

void Input::Reset() {
  *this = Input{};
}

void Input::RecordPointer(const PointerEvent& e) {
  if (!e.isTouch) {
    _mouse = e.position;
    const int b = static_cast<int>(e.button);
    if (!Valid(b)) return;
    if (e.phase == PointerPhase::Down) Press(b);
    if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) Release(b);
    return;
  }
  auto it = std::find(_touches.begin(), _touches.end(), e.pointerId);
  switch (e.phase) {
    case PointerPhase::Down:
      if (it == _touches.end()) _touches.push_back(e.pointerId);
      // The finger that takes the mouse keeps it until it lifts; then the next Down takes over,
      // not a finger already resting. Fingers 0 and 1 down, then 0 up: button 0 is released though
      // TouchCount() is 1.
      if (_primaryTouch < 0) {
        _primaryTouch = e.pointerId;
        _mouse = e.position;
        Press(0);
      }
      break;
    case PointerPhase::Move:
      if (e.pointerId == _primaryTouch) _mouse = e.position;
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (it != _touches.end()) _touches.erase(it);
      if (e.pointerId == _primaryTouch) {
        _mouse = e.position;
        _primaryTouch = -1;
        Release(0);
      }
      break;
  }
}

void Input::RecordKey(Key key, bool down) {
  const int k = KeyIndex(key);
  if (down) {
    if (!_keyHeld[k]) _keyDown[k] = true;
    _keyHeld[k] = true;
  } else {
    if (_keyHeld[k]) _keyUp[k] = true;
    _keyHeld[k] = false;
  }
}

}  // namespace engine
