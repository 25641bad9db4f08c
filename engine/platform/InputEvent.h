#pragma once

#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"

#include <array>
#include <cstdint>

namespace engine {

// One piece of input as a backend saw it, pointer positions already in world coordinates (screen pixels,
// origin at the bottom left). The frame loop hands these to the event system at the start of a frame.
struct InputEvent {
  enum class Kind : std::uint8_t { Pointer, Key, Text, Scroll };

  Kind kind = Kind::Pointer;
  PointerEvent pointer{};
  Key key = Key::Unknown;
  bool down = false;
  std::array<char, 32> text{};  // UTF-8, NUL-terminated, for text events
  // Wheel notches for scroll events (y positive away from the player, x positive to the right), at
  // pointer.position.
  Vec2 scroll{};

  static InputEvent Pointer(PointerPhase phase, int pointerId, PointerButton button, Vec2 position,
                            bool isTouch) {
    InputEvent e;
    e.kind = Kind::Pointer;
    e.pointer.phase = phase;
    e.pointer.pointerId = pointerId;
    e.pointer.button = button;
    e.pointer.position = position;
    e.pointer.isTouch = isTouch;
    return e;
  }
  static InputEvent Scroll(Vec2 position, Vec2 notches) {
    InputEvent e;
    e.kind = Kind::Scroll;
    e.pointer.position = position;
    e.scroll = notches;
    return e;
  }
  static InputEvent KeyEvent(Key key, bool down) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = key;
    e.down = down;
    return e;
  }
};

}  // namespace engine
