/*
 * Keeps one process-wide record of buttons, keys and touches, written by the Record functions and
 * read by the getters. Down and up flags are raised when a held state changes and last until
 * BeginFrame clears them, while the held states carry over from frame to frame. Touches are folded
 * into the mouse: one finger at a time, the primary one, moves the mouse position and holds button
 * 0.
 */
#include "engine/ui/Input.h"

#include "engine/ui/PointerEvent.h"

#include <algorithm>
#include <array>
#include <vector>

namespace engine {

namespace {
constexpr int kButtons = 3;
constexpr int kKeys = static_cast<int>(Key::Count);

struct State {
  std::array<bool, kButtons> held{}, down{}, up{};
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
  Vec2 mouse{};
  std::vector<int> touches;
  int primaryTouch = -1;  // the finger that drives mouse button 0
};

State& state() {
  static State s;
  return s;
}

bool ValidButton(int b) {
  return b >= 0 && b < kButtons;
}
int KeyIndex(Key k) {
  // Clamped because the result indexes the key arrays directly; a value outside the range lands on
  // the nearest end entry.
  return std::clamp(static_cast<int>(k), 0, kKeys - 1);
}

void Press(State& s, int b) {
  // Only the change from up to held counts, so a repeated press raises no second flag. A press and
  // release within one frame leave both down and up set, with held false.
  if (!s.held[b]) s.down[b] = true;
  s.held[b] = true;
}
void Release(State& s, int b) {
  if (s.held[b]) s.up[b] = true;
  s.held[b] = false;
}
}  // namespace

void Input::BeginFrame() {
  auto& s = state();
  s.down.fill(false);
  s.up.fill(false);
  s.keyDown.fill(false);
  s.keyUp.fill(false);
}

void Input::Reset() {
  auto& s = state();
  s = State{};
}

int Input::TouchCount() {
  return static_cast<int>(state().touches.size());
}

bool Input::GetMouseButton(int button) {
  return ValidButton(button) && state().held[button];
}
bool Input::GetMouseButtonDown(int button) {
  return ValidButton(button) && state().down[button];
}
bool Input::GetMouseButtonUp(int button) {
  return ValidButton(button) && state().up[button];
}
Vec2 Input::MousePosition() {
  return state().mouse;
}

bool Input::GetKey(Key key) {
  return state().keyHeld[KeyIndex(key)];
}
bool Input::GetKeyDown(Key key) {
  return state().keyDown[KeyIndex(key)];
}
bool Input::GetKeyUp(Key key) {
  return state().keyUp[KeyIndex(key)];
}

void Input::RecordPointer(const PointerEvent& e) {
  auto& s = state();
  if (!e.isTouch) {
    // Stored before the button check, so an event whose button has no slot here still moves the
    // pointer.
    s.mouse = e.position;
    const int b = static_cast<int>(e.button);
    if (!ValidButton(b)) return;
    if (e.phase == PointerPhase::Down) Press(s, b);
    if (e.phase == PointerPhase::Up || e.phase == PointerPhase::Cancel) Release(s, b);
    return;
  }
  auto it = std::find(s.touches.begin(), s.touches.end(), e.pointerId);
  switch (e.phase) {
    case PointerPhase::Down:
      // A second Down for an id already listed adds nothing, which keeps TouchCount a count of
      // distinct fingers.
      if (it == s.touches.end()) s.touches.push_back(e.pointerId);
      // Only a finger landing while there is no primary one takes over the mouse. If 4 lands and
      // then 7, lifting 4 releases button 0 and 7 does not inherit it; the next new finger does.
      if (s.primaryTouch < 0) {
        s.primaryTouch = e.pointerId;
        s.mouse = e.position;
        Press(s, 0);
      }
      break;
    case PointerPhase::Move:
      if (e.pointerId == s.primaryTouch) s.mouse = e.position;
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      if (it != s.touches.end()) s.touches.erase(it);
      if (e.pointerId == s.primaryTouch) {
        s.mouse = e.position;
        s.primaryTouch = -1;
        Release(s, 0);
      }
      break;
  }
}

void Input::RecordKey(Key key, bool down) {
  auto& s = state();
  const int k = KeyIndex(key);
  if (down) {
    if (!s.keyHeld[k]) s.keyDown[k] = true;
    s.keyHeld[k] = true;
  } else {
    if (s.keyHeld[k]) s.keyUp[k] = true;
    s.keyHeld[k] = false;
  }
}

}  // namespace engine
