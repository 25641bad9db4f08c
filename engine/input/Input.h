#pragma once

#include "engine/input/Key.h"
#include "engine/scene/Math.h"

#include <array>
#include <vector>

namespace engine {

struct PointerEvent;

// The state of pointers and keys, readable like a device: touch count, mouse (or first touch) buttons and
// position, keys held, pressed or released this frame. One per app (AppContext::Input()).
//
// What the platform and the frame loop may rely on:
// - the frame loop calls BeginFrame() once at the start of each frame, before the frame's input events; the
//   "Down"/"Up" flags then describe the events of the current frame;
// - EventSystem::ProcessPointer/ProcessKey feed this state before they dispatch, so a handler already sees
//   the button held and the new position; the platform does not call Record* itself when it goes through the
//   event system.
// - a touch also drives mouse button 0 and the mouse position (as phones do), so "primary button held" reads
//   the same for the mouse and the first finger.
class Input {
 public:
  static constexpr int kButtons = 3;

  void BeginFrame();
  void Reset();

  int TouchCount() const { return static_cast<int>(_touches.size()); }
  // Button 0 is the primary (left, or the first finger), 1 right, 2 middle.
  bool GetMouseButton(int button) const { return Valid(button) && _held[button]; }
  bool GetMouseButtonDown(int button) const { return Valid(button) && _down[button]; }
  bool GetMouseButtonUp(int button) const { return Valid(button) && _up[button]; }
  Vec2 MousePosition() const { return _mouse; }

  bool GetKey(Key key) const { return _keyHeld[KeyIndex(key)]; }
  bool GetKeyDown(Key key) const { return _keyDown[KeyIndex(key)]; }
  bool GetKeyUp(Key key) const { return _keyUp[KeyIndex(key)]; }

  void RecordPointer(const PointerEvent& event);
  void RecordKey(Key key, bool down);
  // The wheel notches of this frame that no object under the pointer took: what the focused control
  // (an open rail, like its arrow keys) may use.
  Vec2 ScrollDelta() const { return _scroll; }
  void RecordScroll(Vec2 notches) { _scroll = _scroll + notches; }

 private:
  static constexpr int kKeys = static_cast<int>(Key::Count);
  static bool Valid(int b) { return b >= 0 && b < kButtons; }
  static int KeyIndex(Key k) {
    const int i = static_cast<int>(k);
    return i < 0 ? 0 : (i >= kKeys ? kKeys - 1 : i);
  }
  void Press(int b);
  void Release(int b);

  std::array<bool, kButtons> _held{}, _down{}, _up{};
  std::array<bool, kKeys> _keyHeld{}, _keyDown{}, _keyUp{};
  Vec2 _scroll{};
  Vec2 _mouse{};
  std::vector<int> _touches;
  int _primaryTouch = -1;  // the finger that drives mouse button 0
};

}  // namespace engine
