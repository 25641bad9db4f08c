#pragma once

#include "engine/input/Key.h"
#include "engine/input/PointerEvent.h"
#include "engine/rx/Subject.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "engine/ui/PointerEventData.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine {

class AppContext;
class Object;
class Scene;

// Sees raw pointer and wheel happenings before the event system dispatches them, and may keep them: a view
// that pans or zooms decides whether a gesture is its own before anything under the pointer is pressed.
// What it keeps is not dispatched; it may hand a kept happening back later through
// EventSystem::DispatchPointer.
class IPointerFilter {
 public:
  virtual ~IPointerFilter() = default;
  // True to keep the happening from the scene (Input has already recorded it).
  virtual bool FilterPointer(const PointerEvent& event) = 0;
  virtual bool FilterScroll(Vec2 position, Vec2 notches) = 0;
};

// Turns raw pointer and key happenings into UI events on the scene's objects.
//
// Hit test: the topmost raycast target under the pointer in draw order (roots in order, a parent before its
// children, later siblings over earlier ones); inactive objects, disabled graphics, graphics with
// RaycastTarget false, subtrees whose canvas group blocks raycasts and points outside an enclosing RectMask
// are skipped. A graphic with a minimum press size (Graphic::SetMinimumPressSize) also answers in the rest of
// its grown press area, but only where nothing is drawn that takes presses itself: the topmost graphic hit
// where it is drawn wins as before, except that a plain graphic (no minimum size: a background, a board)
// yields to the grown areas drawn over it. Where grown areas overlap, the point goes to the nearest drawn
// rect, then the nearest centre, then the one drawn on top.
//
// Dispatch (each to the hit object or its nearest ancestor with a receiver for it):
// - Down: exit/enter if the pointer lands on another object (phase Down), then pointer down; the press goes
//   to the down receiver, else to the click receiver; the drag receiver gets InitializePotentialDrag.
//   Keyboard focus leaves the selected object unless the press lands in it. A press is one pointer down:
//   the enter that comes with it is no second press.
// - Move: exit/enter as the hovered object changes (phase Move; enter carries buttonHeld, so a drag into an
//   object while pressed is seen as such); once the pointer has moved DragThreshold pixels from the press,
//   BeginDrag then Drag on the drag receiver (and the press object, if it is not the drag receiver, gets its
//   pointer up and loses the click).
// - Up: pointer up to the pressed object wherever the pointer is; click if released over it and no drag
//   took over; EndDrag; then the release stream; touches also exit what they were over.
// - Cancel: as Up without the click.
//
// What the platform and the frame loop may rely on: one EventSystem per scene, a plain object owned by the
// App (the latest one alive is its context's CurrentEventSystem()); call
// ProcessPointer/ProcessKey/ProcessTextInput from the input phase of the frame, on the main thread; they
// update Input first. WantsTextInput() tells when to start the platform's text input (an input field has the
// focus).
class EventSystem {
 public:
  explicit EventSystem(Scene& scene);
  ~EventSystem();
  EventSystem(const EventSystem&) = delete;
  EventSystem& operator=(const EventSystem&) = delete;

  Scene& GetScene() const { return *_scene; }

  void ProcessPointer(const PointerEvent& event);
  // Dispatches as ProcessPointer does, without recording into Input and without the filter: how a filter
  // replays a happening it kept.
  void DispatchPointer(const PointerEvent& event);
  // One filter at a time (nullptr for none); its owner clears it before it goes.
  void SetPointerFilter(IPointerFilter* filter) { _filter = filter; }
  IPointerFilter* PointerFilter() const { return _filter; }
  void ProcessKey(Key key, bool down);
  // Wheel notches at `position`: to the scroll receiver under it (or its nearest ancestor with one); what
  // none takes goes to the frame's Input for the focused control.
  void ProcessScroll(Vec2 position, Vec2 notches);
  void ProcessTextInput(std::string_view utf8);

  // The topmost raycast target at `screen`, or nullptr.
  Object* Raycast(Vec2 screen) const;
  // True when the pointer (by id) is over some raycast target.
  bool IsPointerOverObject(int pointerId = PointerEvent::kMousePointer) const;
  // The live state of a pointer that the system has seen (nullptr otherwise).
  const PointerEventData* PointerData(int pointerId) const;

  float DragThreshold() const { return _dragThreshold; }
  void SetDragThreshold(float pixels) { _dragThreshold = pixels; }

  Object* SelectedObject() const { return _selected.Get(); }
  void SetSelectedObject(Object* object);
  bool WantsTextInput() const;

  // Releases every pressed pointer without clicks (the app lost focus).
  void CancelAll();

  // One item per release of a pressed pointer (an up or a cancel, wherever the pointer is), after the
  // release's own events went out; `pointerPress` still names the object that took the press, if any.
  rx::Observable<PointerEventData> PointerReleasedObservable() const { return _released.AsObservable(); }

 private:
  struct PointerState {
    PointerEventData data;
    std::vector<Ref<Object>> hovered;
    Ref<Object> lastPress;
    bool pressed = false;
    bool seen = false;
  };
  PointerState& StateFor(const PointerEvent& event);
  void HandleEnterExit(PointerState& state, Object* over);
  void HandleDown(PointerState& state, Object* over);
  void HandleMove(PointerState& state);
  void HandleUp(PointerState& state, Object* over, bool cancelled);

  Scene* _scene;
  AppContext* _context;  // the scene's, which may outlive it
  float _dragThreshold = 10;
  std::vector<std::unique_ptr<PointerState>> _pointers;
  Ref<Object> _selected;
  IPointerFilter* _filter = nullptr;
  rx::Subject<PointerEventData> _released;
};

}  // namespace engine
