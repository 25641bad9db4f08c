#pragma once

#include "engine/scene/Math.h"
#include "engine/ui/Key.h"

namespace engine {

struct PointerEvent;

// The state of pointers and keys, readable from anywhere like a device: touch count, mouse (or first touch)
// buttons and position, keys held, pressed or released this frame.
//
// Process-wide, as the device is; tests call Reset.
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
  static void BeginFrame();
  static void Reset();

  static int TouchCount();
  // Button 0 is the primary (left, or the first finger), 1 right, 2 middle.
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vec2 MousePosition();

  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);

  static void RecordPointer(const PointerEvent& event);
  static void RecordKey(Key key, bool down);
};

}  // namespace engine
