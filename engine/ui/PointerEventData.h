#pragma once

#include "engine/input/PointerEvent.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {

class Object;

// What the event system tells a handler about a pointer. Handlers get it by reference and may Use() it;
// the selection framework copies it into its own events (only the screen position is read there).
struct PointerEventData {
  int pointerId = PointerEvent::kMousePointer;
  PointerButton button = PointerButton::Left;
  bool isTouch = false;
  // Screen pixels, origin bottom left.
  Vec2 position{};
  Vec2 delta{};
  // Wheel notches of a scroll event.
  Vec2 scrollDelta{};
  Vec2 pressPosition{};
  // Presses in a row on the same object, each within 0.3 s of game time of the previous one.
  int clickCount = 0;
  double clickTime = 0;
  // The raw pointer happening this delivery comes from: a press delivers its enter (if the pointer was not
  // over the object yet) and its pointer down with Down, a pointer moved in delivers its enter with Move.
  PointerPhase phase = PointerPhase::Move;
  // The pointer's button is down at the moment of this event (for an enter with phase Move: the pointer was
  // dragged in).
  bool buttonHeld = false;
  bool eligibleForClick = false;
  bool dragging = false;
  bool useDragThreshold = true;
  bool used = false;

  // The object under the pointer, the one that took the press, the raw hit of the press, the one that takes
  // the drag, the one the pointer is over for enter/exit.
  Ref<Object> pointerCurrentRaycast;
  Ref<Object> pointerPress;
  Ref<Object> rawPointerPress;
  Ref<Object> pointerDrag;
  Ref<Object> pointerEnter;

  void Use() { used = true; }
  bool IsPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

}  // namespace engine
