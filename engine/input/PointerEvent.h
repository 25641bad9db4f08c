#pragma once

#include "engine/scene/Math.h"

namespace engine {

enum class PointerButton { Left = 0, Right = 1, Middle = 2 };
enum class PointerPhase { Down, Move, Up, Cancel };

// One raw pointer happening, as the platform reports it to EventSystem::ProcessPointer.
//
// What the platform must provide:
// - position in screen pixels with the origin at the BOTTOM left (flip SDL's y: y = height - 1 - sdlY);
// - the mouse uses pointerId kMousePointer and its button; a finger uses its own id >= 0, isTouch true and
//   button Left; when SDL synthesises mouse events from touches (or touches from the mouse) send only one of
//   the two;
// - Move for motion (held or not), Down/Up for presses, Cancel when the pointer is lost (focus lost, touch
//   cancelled): pressed objects get their release, no click.
struct PointerEvent {
  static constexpr int kMousePointer = -1;

  PointerPhase phase = PointerPhase::Move;
  int pointerId = kMousePointer;
  PointerButton button = PointerButton::Left;
  Vec2 position{};
  bool isTouch = false;
};

}  // namespace engine
