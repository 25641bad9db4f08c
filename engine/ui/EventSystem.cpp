#include "engine/ui/EventSystem.h"

#include "engine/AppContext.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <memory>

namespace engine {

namespace {
constexpr double kMultiClickWindow = 0.3;

// Calls `fn` on every usable receiver of type T on `object`; true when there was one. Indexing (not
// iterators) because a handler may add components.
template <typename T, typename Fn>
bool Execute(Object* object, Fn&& fn) {
  if (!object) return false;
  bool handled = false;
  for (std::size_t i = 0; i < object->Components().size(); ++i) {
    Component* c = object->Components()[i].get();
    if (!c->IsActiveAndEnabled()) continue;
    if (auto* receiver = ComponentCast<T>(c)) {
      fn(*receiver);
      handled = true;
    }
  }
  return handled;
}

template <typename T>
bool HasReceiver(const Object& object) {
  for (const auto& c : object.Components())
    if (ComponentCast<T>(c.get()) && c->IsActiveAndEnabled()) return true;
  return false;
}

// The object itself or its nearest ancestor with a receiver of type T.
template <typename T>
Object* GetEventHandler(Object* object) {
  for (Object* o = object; o; o = o->Parent())
    if (HasReceiver<T>(*o)) return o;
  return nullptr;
}

template <typename T, typename Fn>
Object* ExecuteHierarchy(Object* object, Fn&& fn) {
  Object* target = GetEventHandler<T>(object);
  if (target) Execute<T>(target, fn);
  return target;
}

Object* FindCommonRoot(Object* a, Object* b) {
  if (!a || !b) return nullptr;
  for (Object* x = a; x; x = x->Parent())
    for (Object* y = b; y; y = y->Parent())
      if (x == y) return x;
  return nullptr;
}

float DistanceSquared(Rect r, Vec2 p) {
  const float dx = std::max({r.x - p.x, 0.0f, p.x - r.xMax()});
  const float dy = std::max({r.y - p.y, 0.0f, p.y - r.yMax()});
  return dx * dx + dy * dy;
}

// The walk of one hit test, topmost first. The first graphic hit where it is drawn ends it. Grown press
// areas met on the way (the point in the area, not in the drawn rect) are kept, the nearest drawn rect
// best; they take the point only from a plain graphic under them (a background, a board).
struct HitSearch {
  Vec2 point;
  Object* grown = nullptr;
  float rectDistance = 0;    // squared, from the point to the best grown area's drawn rect
  float centreDistance = 0;  // and to its centre

  void Offer(Object& object, const Graphic& graphic) {
    const Rect r = graphic.Rect().WorldRect();
    const float d = DistanceSquared(r, point);
    const Vec2 c = r.center() - point;
    const float dc = c.x * c.x + c.y * c.y;
    // Strictly nearer only: on a tie the one drawn on top (met first) keeps the point.
    if (grown && (d > rectDistance || (d == rectDistance && dc >= centreDistance))) return;
    grown = &object;
    rectDistance = d;
    centreDistance = dc;
  }
};

// The object hit where it is drawn, which ends the walk, or nullptr to go on.
Object* RaycastIn(Object& object, HitSearch& search, bool blockedAbove) {
  if (!object.ActiveSelf() || object.IsDestroying()) return nullptr;
  RectTransform& rect = object.Rect();
  bool blocked = blockedAbove;
  if (CanvasGroup* group = rect.GetCanvasGroup(); group && group->IsActiveAndEnabled()) {
    blocked = group->IgnoreParentGroups() ? !group->BlocksRaycasts() : blocked || !group->BlocksRaycasts();
  }
  if (RectMask* mask = rect.GetRectMask();
      mask && mask->IsActiveAndEnabled() && !rect.ContainsScreenPoint(search.point))
    return nullptr;
  const auto& children = object.Children();
  for (std::size_t i = children.size(); i-- > 0;)
    if (Object* hit = RaycastIn(*children[i], search, blocked)) return hit;
  if (blocked) return nullptr;
  Graphic* graphic = rect.GetGraphic();
  if (!graphic || !graphic->IsActiveAndEnabled() || !graphic->RaycastTarget()) return nullptr;
  if (graphic->Raycast(search.point)) {
    // A plain graphic under a grown area yields to it; an element hit where it is drawn never does.
    if (graphic->MinimumPressSize() <= 0 && search.grown) return search.grown;
    return &object;
  }
  if (graphic->MinimumPressSize() > 0 && graphic->PressArea().Contains(search.point))
    search.Offer(object, *graphic);
  return nullptr;
}
}  // namespace

EventSystem::EventSystem(Scene& scene) : _scene(&scene), _context(&scene.Context()) {
  _context->AddEventSystem(*this);
}

EventSystem::~EventSystem() {
  _context->RemoveEventSystem(*this);
}

Object* EventSystem::Raycast(Vec2 screen) const {
  HitSearch search{screen};
  const auto& roots = _scene->Roots();
  for (std::size_t i = roots.size(); i-- > 0;)
    if (Object* hit = RaycastIn(*roots[i], search, false)) return hit;
  return search.grown;
}

EventSystem::PointerState& EventSystem::StateFor(const PointerEvent& event) {
  for (auto& p : _pointers)
    if (p->data.pointerId == event.pointerId) return *p;
  auto state = std::make_unique<PointerState>();
  state->data.pointerId = event.pointerId;
  state->data.isTouch = event.isTouch;
  _pointers.push_back(std::move(state));
  return *_pointers.back();
}

const PointerEventData* EventSystem::PointerData(int pointerId) const {
  for (const auto& p : _pointers)
    if (p->data.pointerId == pointerId) return &p->data;
  return nullptr;
}

bool EventSystem::IsPointerOverObject(int pointerId) const {
  const PointerEventData* data = PointerData(pointerId);
  return data && data->pointerEnter.Get() != nullptr;
}

void EventSystem::ProcessPointer(const PointerEvent& event) {
  _context->Input().RecordPointer(event);
  if (_filter && _filter->FilterPointer(event)) return;
  DispatchPointer(event);
}

void EventSystem::DispatchPointer(const PointerEvent& event) {
  // Only the primary button drives the UI; the others are readable through Input.
  if (!event.isTouch && event.button != PointerButton::Left && event.phase != PointerPhase::Move) return;

  PointerState& state = StateFor(event);
  PointerEventData& data = state.data;
  data.delta = state.seen ? event.position - data.position : Vec2{};
  data.position = event.position;
  data.isTouch = event.isTouch;
  data.phase = event.phase;
  data.used = false;
  state.seen = true;
  Object* over = Raycast(event.position);
  data.pointerCurrentRaycast = over;

  switch (event.phase) {
    case PointerPhase::Down:
      // A press whose release never came (the window lost it, a finger's id came back) ends first, as a
      // cancel: its drag ends and its object is released, or they would wait for a release for good (a list
      // being dragged holds the sheet's pointer lock until then).
      if (state.pressed) HandleUp(state, over, true);
      data.button = PointerButton::Left;
      data.buttonHeld = true;
      HandleEnterExit(state, over);
      HandleDown(state, over);
      break;
    case PointerPhase::Move:
      data.buttonHeld = state.pressed;
      HandleMove(state);
      HandleEnterExit(state, over);
      break;
    case PointerPhase::Up:
    case PointerPhase::Cancel:
      data.buttonHeld = false;
      HandleUp(state, over, event.phase == PointerPhase::Cancel);
      break;
  }
}

void EventSystem::HandleEnterExit(PointerState& state, Object* newEnter) {
  PointerEventData& data = state.data;
  Object* oldEnter = data.pointerEnter.Get();
  if (!newEnter || !oldEnter) {
    for (auto& ref : state.hovered)
      Execute<IPointerExitHandler>(ref.Get(), [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
    state.hovered.clear();
    if (!newEnter) {
      data.pointerEnter = nullptr;
      return;
    }
  }
  if (oldEnter == newEnter) return;
  // Only the objects between each end and their common ancestor change hover state.
  Object* common = FindCommonRoot(oldEnter, newEnter);
  if (oldEnter) {
    for (Object* t = oldEnter; t && t != common; t = t->Parent()) {
      Execute<IPointerExitHandler>(t, [&](IPointerExitHandler& h) { h.OnPointerExit(data); });
      std::erase_if(state.hovered, [t](const Ref<Object>& r) { return r.Get() == t || !r.Get(); });
    }
  }
  data.pointerEnter = newEnter;
  for (Object* t = newEnter; t && t != common; t = t->Parent()) {
    Execute<IPointerEnterHandler>(t, [&](IPointerEnterHandler& h) { h.OnPointerEnter(data); });
    state.hovered.emplace_back(t);
  }
}

void EventSystem::HandleDown(PointerState& state, Object* over) {
  PointerEventData& data = state.data;
  data.eligibleForClick = true;
  data.delta = {};
  data.dragging = false;
  data.useDragThreshold = true;
  data.pressPosition = data.position;

  // A press elsewhere takes the keyboard focus away from the selected object.
  if (GetEventHandler<ISelectHandler>(over) != _selected.Get()) SetSelectedObject(nullptr);

  Object* pressed =
      ExecuteHierarchy<IPointerDownHandler>(over, [&](IPointerDownHandler& h) { h.OnPointerDown(data); });
  if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(over);

  const double now = _context->Scheduler().Time();
  if (pressed && pressed == state.lastPress.Get() && now - data.clickTime < kMultiClickWindow)
    ++data.clickCount;
  else
    data.clickCount = 1;
  data.clickTime = now;

  data.pointerPress = pressed;
  data.rawPointerPress = over;
  state.lastPress = pressed;
  state.pressed = true;

  data.pointerDrag = GetEventHandler<IDragHandler>(over);
  if (Object* drag = data.pointerDrag.Get())
    Execute<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::HandleMove(PointerState& state) {
  PointerEventData& data = state.data;
  if (!state.pressed) return;
  Object* drag = data.pointerDrag.Get();
  if (!drag) return;
  if (!data.dragging) {
    const Vec2 d = data.position - data.pressPosition;
    const bool beyond = d.x * d.x + d.y * d.y >= _dragThreshold * _dragThreshold;
    if (data.useDragThreshold && !beyond) return;
    Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data); });
    data.dragging = true;
  }
  // The drag takes the gesture over: the pressed object (if another one) is released and will not click.
  if (Object* press = data.pointerPress.Get(); press && press != drag) {
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
  }
  if (Object* d = data.pointerDrag.Get()) Execute<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(data); });
}

void EventSystem::HandleUp(PointerState& state, Object* over, bool cancelled) {
  PointerEventData& data = state.data;
  if (state.pressed) {
    state.pressed = false;
    Object* press = data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(data); });
    Object* clickTarget = GetEventHandler<IPointerClickHandler>(over);
    if (!cancelled && press && press == clickTarget && data.eligibleForClick)
      Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(data); });
    if (Object* drag = data.pointerDrag.Get(); drag && data.dragging)
      Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(data); });
    // Once per release, with what the release went to still in the data.
    _released.OnNext(data);
    data.eligibleForClick = false;
    data.pointerPress = nullptr;
    data.rawPointerPress = nullptr;
    data.pointerDrag = nullptr;
    data.dragging = false;
  }
  // A lifted finger hovers nothing; the mouse stays where it is.
  HandleEnterExit(state, data.isTouch || cancelled ? nullptr : over);
}

void EventSystem::SetSelectedObject(Object* object) {
  Object* old = _selected.Get();
  if (old == object) return;
  _selected = object;
  Execute<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
  // A deselect handler may have selected something else meanwhile; the latest choice stands.
  if (_selected.Get() == object) Execute<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
}

bool EventSystem::WantsTextInput() const {
  Object* selected = _selected.Get();
  return selected && selected->ActiveInHierarchy() && HasReceiver<ITextInputHandler>(*selected);
}

void EventSystem::ProcessKey(Key key, bool down) {
  _context->Input().RecordKey(key, down);
  if (!down) return;
  Execute<IKeyHandler>(_selected.Get(), [key](IKeyHandler& h) { h.OnKeyDown(key); });
}

void EventSystem::ProcessScroll(Vec2 position, Vec2 notches) {
  if (_filter && _filter->FilterScroll(position, notches)) return;
  PointerEventData data;
  data.position = position;
  data.scrollDelta = notches;
  bool taken = false;
  if (Object* hit = Raycast(position))
    taken =
        ExecuteHierarchy<IScrollHandler>(hit, [&data](IScrollHandler& h) { h.OnScroll(data); }) != nullptr;
  if (!taken) _context->Input().RecordScroll(notches);
}

void EventSystem::ProcessTextInput(std::string_view utf8) {
  Execute<ITextInputHandler>(_selected.Get(), [utf8](ITextInputHandler& h) { h.OnTextInput(utf8); });
}

void EventSystem::CancelAll() {
  for (std::size_t i = 0; i < _pointers.size(); ++i) {
    PointerState& state = *_pointers[i];
    if (!state.pressed) continue;
    PointerEvent cancel;
    cancel.phase = PointerPhase::Cancel;
    cancel.pointerId = state.data.pointerId;
    cancel.isTouch = state.data.isTouch;
    cancel.position = state.data.position;
    ProcessPointer(cancel);
  }
}

}  // namespace engine
