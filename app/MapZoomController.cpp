#include "app/MapZoomController.h"

#include "app/ScreenLayoutController.h"
#include "core/interaction/SelectableItem.h"
#include "core/interaction/SelectionIndicatorController.h"
#include "engine/AppContext.h"
#include "engine/anim/Animator.h"
#include "engine/async/Scheduler.h"
#include "engine/input/Input.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "game/scoring/PlansCardController.h"
#include "game/sheet/GameConfigurationModel.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace brelvin {
namespace {

float Length(engine::Vec2 v) {
  return std::sqrt(v.x * v.x + v.y * v.y);
}

// The selection frame is drawn this far beyond its element (in its own units) whatever the zoom.
constexpr float kIndicatorPadding = 35;
// A board brought into view stands this far inside the area's edge (canvas units).
constexpr float kViewMargin = 6;
// Two taps this close in time and space are a double tap.
constexpr double kDoubleTapSeconds = 0.3;

}  // namespace

// --- measures

float MapZoomController::FitScale() const {
  const ScreenLayoutController* screen = Screen.Get();
  return screen ? std::max(screen->MapScale(), 1e-6f) : 1.0f;
}

float MapZoomController::CanvasScale() const {
  const ScreenLayoutController* screen = Screen.Get();
  const engine::Canvas* canvas = screen ? screen->GetComponent<engine::Canvas>() : nullptr;
  return canvas ? std::max(canvas->ScaleFactor(), 1e-6f) : 1.0f;
}

engine::Rect MapZoomController::AreaWorldRect() const {
  return Rect().WorldRect();
}

engine::Vec2 MapZoomController::ToArea(engine::Vec2 screen) const {
  return (screen - AreaWorldRect().center()) * (1.0f / CanvasScale());
}

void MapZoomController::Remeasure() {
  _measure = false;
  engine::Object* map = Map.Get();
  if (!map) return;
  // World pixels per map unit: the element's drawn size over this is its size in map units, whatever the
  // zoom and the canvas.
  const float perUnit = std::abs(map->Rect().LossyScale().x);
  if (perUnit <= 0) return;
  float smallest = std::numeric_limits<float>::max();
  for (SelectableItem* item : map->GetComponentsInChildren<SelectableItem>(false)) {
    // The plan cards lie in a small stack that a press opens to their full size: their own marks are
    // pressed opened, where they are larger than any street's.
    if (!item->IsActiveAndEnabled() || item->GetObject().GetComponentInParent<PlansCardController>())
      continue;
    const engine::Rect r = item->Rect().WorldRect();
    const float side = std::min(r.width, r.height) / perUnit;
    if (side > 0) smallest = std::min(smallest, side);
  }
  _smallestSide = smallest == std::numeric_limits<float>::max() ? 0 : smallest;
  const float drawn = _smallestSide * FitScale();
  _zoomIn = drawn > 0 ? std::max(1.0f, Data.MinimumSide / drawn) : 1.0f;
  // Shrunk to the bare need, a zoom that barely helps is no zoom.
  if (_zoomIn < 1 + kEpsilon) _zoomIn = 1;
  if (_target.zoom > _zoomIn) ZoomOut(false);
  UpdateButton();
}

// --- the view

MapZoomController::View MapZoomController::Clamped(View v) const {
  v.zoom = std::clamp(v.zoom, 1.0f, std::max(_zoomIn, 1.0f));
  const ScreenLayoutController* screen = Screen.Get();
  const engine::Vec2 mapSize = screen ? screen->Data.MapSize : engine::Vec2{1400, 700};
  const engine::Vec2 area = Rect().GetRect().width > 0
                                ? engine::Vec2{Rect().GetRect().width, Rect().GetRect().height}
                                : engine::Vec2{};
  const float scale = FitScale() * v.zoom;
  const float limitX = std::max(0.0f, (mapSize.x * scale - area.x) / 2);
  const float limitY = std::max(0.0f, (mapSize.y * scale - area.y) / 2);
  v.offset.x = std::clamp(v.offset.x, -limitX, limitX);
  v.offset.y = std::clamp(v.offset.y, -limitY, limitY);
  return v;
}

MapZoomController::View MapZoomController::ZoomedAround(engine::Vec2 screen, float zoom) const {
  const engine::Vec2 u = ToArea(screen);
  const float fit = FitScale();
  const engine::Vec2 mapPoint = (u - _view.offset) * (1.0f / (fit * _view.zoom));
  View v;
  v.zoom = std::clamp(zoom, 1.0f, std::max(_zoomIn, 1.0f));
  v.offset = u - mapPoint * (fit * v.zoom);
  return Clamped(v);
}

void MapZoomController::Toggle() {
  if (IsZoomed()) {
    ZoomOut();
    return;
  }
  // Onto the element pressed last, else the middle of the map.
  engine::Object* last = _lastPressed.Get();
  const engine::Vec2 at = last && last->ActiveInHierarchy()
                              ? last->Rect().WorldRect().center()
                              : AreaWorldRect().center() + _view.offset * CanvasScale();
  ZoomInAt(at);
}

void MapZoomController::ZoomInAt(engine::Vec2 screen) {
  if (_measure) Remeasure();
  if (_zoomIn <= 1) return;
  // The point comes to the middle of the area.
  const engine::Vec2 u = ToArea(screen);
  const float fit = FitScale();
  const engine::Vec2 mapPoint = (u - _view.offset) * (1.0f / (fit * _view.zoom));
  View v;
  v.zoom = _zoomIn;
  v.offset = mapPoint * (-fit * v.zoom);
  AnimateTo(Clamped(v));
}

void MapZoomController::ZoomBy(float factor, engine::Vec2 screen) {
  if (_measure) Remeasure();
  if (_zoomIn <= 1) return;
  SetView(ZoomedAround(screen, _view.zoom * factor));
}

void MapZoomController::PanBy(engine::Vec2 units) {
  View v = _view;
  v.offset = v.offset + units;
  SetView(Clamped(v));
}

void MapZoomController::ZoomOut(bool animate) {
  _tracked.clear();
  if (animate) {
    AnimateTo(View{});
  } else {
    SetView(View{});
  }
}

void MapZoomController::BringIntoView(engine::Rect world) {
  if (!IsZoomed()) return;
  // The rectangle in map units from the map's centre, whatever the view drawn now; then where it lands in
  // the view the zoom is heading for (an animation may be under way).
  const float fit = FitScale();
  const engine::Vec2 low = (ToArea({world.x, world.y}) - _view.offset) * (1.0f / (fit * _view.zoom));
  const engine::Vec2 high =
      (ToArea({world.xMax(), world.yMax()}) - _view.offset) * (1.0f / (fit * _view.zoom));
  View v = _target;
  const float scale = fit * v.zoom;
  const engine::Rect area = Rect().GetRect();
  const engine::Vec2 half{area.width / 2 - kViewMargin, area.height / 2 - kViewMargin};
  const engine::Vec2 size = (high - low) * scale;
  if (size.x > 2 * half.x || size.y > 2 * half.y) {
    ZoomOut();
    return;
  }
  const engine::Vec2 from = v.offset + low * scale, to = v.offset + high * scale;
  engine::Vec2 shift{0, 0};
  if (from.x < -half.x) shift.x = -half.x - from.x;
  if (to.x > half.x) shift.x = half.x - to.x;
  if (from.y < -half.y) shift.y = -half.y - from.y;
  if (to.y > half.y) shift.y = half.y - to.y;
  if (shift == engine::Vec2{0, 0}) return;
  v.offset = v.offset + shift;
  AnimateTo(Clamped(v));
}

void MapZoomController::AnimateTo(View v) {
  _target = v;
  _from = _view;
  _elapsed = 0;
  _animating = Data.Seconds > 0;
  if (!_animating) SetView(v);
  UpdateButton();
}

void MapZoomController::SetView(View v) {
  _animating = false;
  _target = v;
  const View from = _view;
  _view = v;
  Apply(from, v);
  UpdateButton();
}

void MapZoomController::Update(float dt) {
  if (!_animating) return;
  _elapsed += dt;
  const float t = std::min(1.0f, _elapsed / Data.Seconds);
  const float k = 1 - (1 - t) * (1 - t);  // eases out
  const View from = _view;
  View v;
  v.zoom = _from.zoom + (_target.zoom - _from.zoom) * k;
  v.offset = _from.offset + (_target.offset - _from.offset) * k;
  if (t >= 1) {
    v = _target;
    _animating = false;
  }
  _view = v;
  Apply(from, v);
}

void MapZoomController::Apply(const View& from, const View& to) {
  engine::Object* map = Map.Get();
  if (!map) return;
  const float fit = FitScale();
  auto& rt = map->Rect();
  // On whole pixels: a pan then moves every element by the same whole number of pixels, so each keeps the
  // size in pixels it was drawn at and its picture is not rasterised again.
  const float c = CanvasScale();
  rt.SetAnchoredPosition({std::round(to.offset.x * c) / c, std::round(to.offset.y * c) / c});
  rt.SetLocalScale(engine::Vec3{fit * to.zoom, fit * to.zoom, 1});
  // Clipped only while zoomed: fitted, what opens on the map may reach past its area as it always has.
  if (auto* mask = GetComponent<engine::RectMask>()) mask->SetEnabled(to.zoom > 1 + kEpsilon);

  // The selection frame was placed on an element that has now moved: it moves along.
  SelectionIndicatorController* indicator = Indicator.Get();
  if (!indicator || indicator->IsClosed() || !indicator->GetObject().ActiveInHierarchy()) return;
  const float ratio = to.zoom / std::max(from.zoom, kEpsilon);
  const engine::Vec2 centre = AreaWorldRect().center();
  const engine::Vec3 p = indicator->Rect().Position();
  const engine::Vec2 fromArea = engine::Vec2{p.x, p.y} - centre;
  const engine::Vec2 mapped = (fromArea * (1.0f / c) - from.offset) * ratio + to.offset;
  const engine::Vec2 world = centre + mapped * c;
  const engine::Vec2 size = indicator->Rect().SizeDelta();
  const engine::Vec2 pad{kIndicatorPadding, kIndicatorPadding};
  const engine::Vec2 grown = (size - pad) * ratio + pad;
  if (auto* position = indicator->PositionAnimator.Get()) position->SetValue({world.x, world.y, p.z});
  if (auto* sized = indicator->SizeAnimator.Get()) sized->SetValue(grown);
}

void MapZoomController::UpdateButton() {
  if (engine::Object* button = Button.Get()) {
    const bool wanted = _zoomIn > 1;
    if (button->ActiveSelf() != wanted) button->SetActive(wanted);
  }
  if (engine::Image* icon = ButtonIcon.Get()) {
    const char* sprite = IsZoomed() ? ZoomOutSprite : ZoomInSprite;
    if (icon->GetSprite().Path() != sprite) icon->SetSprite(sprite);
  }
}

// --- lifecycle

void MapZoomController::Start() {
  if (ScreenLayoutController* screen = Screen.Get()) {
    engine::Ref<MapZoomController> self(this);
    screen->MapPlaced.Add([self] {
      MapZoomController* z = self.Get();
      if (!z) return;
      // A new screen starts fitted: the layout has just set the fitted transform.
      z->_animating = false;
      z->_tracked.clear();
      z->_view = z->_target = View{};
      if (auto* mask = z->GetComponent<engine::RectMask>()) mask->SetEnabled(false);
      z->_measure = true;
    });
  }
}

void MapZoomController::OnEnable() {
  if (engine::EventSystem* events = Context().CurrentEventSystem()) events->SetPointerFilter(this);
  _configurationSub.Dispose();
  if (GameConfigurationModel* configuration = Configuration.Get()) {
    engine::Ref<MapZoomController> self(this);
    _configurationSub = configuration->PropertyObservable().Subscribe([self](const std::string&) {
      MapZoomController* z = self.Get();
      if (!z) return;
      if (z->IsZoomed() || z->_animating) z->ZoomOut(false);
      z->_measure = true;
    });
  }
}

void MapZoomController::OnDisable() {
  if (engine::EventSystem* events = Context().CurrentEventSystem(); events && events->PointerFilter() == this)
    events->SetPointerFilter(nullptr);
  _configurationSub.Dispose();
  _tracked.clear();
}

void MapZoomController::LateUpdate(float) {
  if (_measure) Remeasure();
  // A board a step has just brought in (or shown again) is there to be read: zoomed, it comes into view.
  _boardStates.resize(StepBoards.size());
  for (std::size_t i = 0; i < StepBoards.size(); ++i) {
    const engine::Animator* animator = StepBoards[i].Get();
    const std::string_view state = animator ? animator->CurrentStateName() : std::string_view{};
    if (state == _boardStates[i]) continue;
    _boardStates[i] = std::string(state);
    if ((state == "Appear" || state == "Show") && IsZoomed() && animator->GetObject().ActiveInHierarchy())
      BringIntoView(animator->Rect().WorldRect());
  }
  // The plan cards open side by side over the whole sheet, sized for the fitted map: zoomed in they would
  // not fit the screen, so their opening shows the whole sheet again.
  if (!IsZoomed()) return;
  if (engine::Object* map = Map.Get(); map && !_plans)
    _plans = map->GetComponentInChildren<PlansCardController>(true);
  if (PlansCardController* plans = _plans.Get(); plans && plans->ViewState == PlansViewState::Opened)
    ZoomOut();
}

// --- gestures

bool MapZoomController::IsOnMap(engine::Object* hit) const {
  const engine::Object* map = Map.Get();
  for (const engine::Object* o = hit; o; o = o->Parent())
    if (o == map) return true;
  return false;
}

bool MapZoomController::HandlesDrags(engine::Object* hit) const {
  const engine::Object* map = Map.Get();
  for (const engine::Object* o = hit; o && o != map; o = o->Parent())
    for (const auto& c : o->Components())
      if (c->IsActiveAndEnabled() && dynamic_cast<const engine::IDragHandler*>(c.get())) return true;
  return false;
}

bool MapZoomController::IsEmptySpot(engine::Vec2 screen, engine::Object* hit) const {
  const engine::Object* paper = Background.Get();
  const engine::Object* map = Map.Get();
  if (!map || !paper || hit != paper) return false;
  return AreaWorldRect().Contains(screen) && map->Rect().WorldRect().Contains(screen);
}

void MapZoomController::Remember(engine::Object* hit) {
  if (!IsOnMap(hit)) return;
  for (engine::Object* o = hit; o && o != Map.Get(); o = o->Parent())
    if (auto* item = o->GetComponent<SelectableItem>(); item && item->IsActiveAndEnabled()) {
      _lastPressed = o;
      return;
    }
}

bool MapZoomController::DoubleTapAt(engine::Vec2 screen) {
  const double now = Context().Scheduler().Time();
  const bool second = _lastEmptyTap && now - *_lastEmptyTap <= kDoubleTapSeconds &&
                      Length(screen - _lastEmptyTapAt) <= Data.MinimumSide * CanvasScale();
  if (!second) {
    _lastEmptyTap = now;
    _lastEmptyTapAt = screen;
    return false;
  }
  _lastEmptyTap.reset();
  if (IsZoomed())
    ZoomOut();
  else
    ZoomInAt(screen);
  return true;
}

MapZoomController::Tracked* MapZoomController::Find(int id) {
  for (Tracked& t : _tracked)
    if (t.id == id) return &t;
  return nullptr;
}

void MapZoomController::StartPinch() {
  if (_tracked.size() < 2) return;
  for (Tracked& t : _tracked) t.gesture = Gesture::Pinch;
  const engine::Vec2 a = _tracked[0].last, b = _tracked[1].last;
  _pinchDistance = std::max(Length(a - b), 1.0f);
  _pinchZoom = _view.zoom;
  const engine::Vec2 middle = (a + b) * 0.5f;
  _pinchMapPoint = (ToArea(middle) - _view.offset) * (1.0f / (FitScale() * _view.zoom));
}

void MapZoomController::Pinch() {
  if (_tracked.size() < 2) return;
  const engine::Vec2 a = _tracked[0].last, b = _tracked[1].last;
  if (_measure) Remeasure();
  View v;
  v.zoom = std::clamp(_pinchZoom * Length(a - b) / _pinchDistance, 1.0f, std::max(_zoomIn, 1.0f));
  v.offset = ToArea((a + b) * 0.5f) - _pinchMapPoint * (FitScale() * v.zoom);
  SetView(Clamped(v));
}

bool MapZoomController::FilterPointer(const engine::PointerEvent& event) {
  engine::EventSystem* events = Context().CurrentEventSystem();
  if (!events) return false;
  if (Tracked* t = Find(event.pointerId)) {
    if (t->gesture == Gesture::Passed) {
      // Pressed fitted: the scene has it.
      t->last = event.position;
      if (event.phase != engine::PointerPhase::Move)
        std::erase_if(_tracked, [&](const Tracked& x) { return x.id == event.pointerId; });
      return false;
    }
    switch (event.phase) {
      case engine::PointerPhase::Down:
        // A press whose release never came: the gesture is over.
        std::erase_if(_tracked, [&](const Tracked& x) { return x.id == event.pointerId; });
        return FilterPointer(event);
      case engine::PointerPhase::Move: {
        engine::Vec2 delta = event.position - t->last;
        t->last = event.position;
        if (t->gesture == Gesture::Pending &&
            Length(event.position - t->down.position) >= events->DragThreshold()) {
          // The map follows the finger from where it went down.
          t->gesture = Gesture::Pan;
          delta = event.position - t->down.position;
        }
        if (t->gesture == Gesture::Pan) PanBy(delta * (1.0f / CanvasScale()));
        if (t->gesture == Gesture::Pinch) Pinch();
        return true;
      }
      case engine::PointerPhase::Up:
      case engine::PointerPhase::Cancel: {
        const Tracked done = *t;
        std::erase_if(_tracked, [&](const Tracked& x) { return x.id == event.pointerId; });
        // The finger left of a pinch pans on, and presses nothing.
        for (Tracked& other : _tracked)
          if (other.gesture == Gesture::Pinch) other.gesture = Gesture::Pan;
        if (done.gesture != Gesture::Pending || event.phase == engine::PointerPhase::Cancel) return true;
        // A tap: pressed and released as if nothing had held it.
        engine::Object* hit = events->Raycast(done.down.position);
        if (IsEmptySpot(done.down.position, hit) && DoubleTapAt(done.down.position)) return true;
        Remember(hit);
        events->DispatchPointer(done.down);
        events->DispatchPointer(event);
        return true;
      }
    }
    return true;
  }

  if (event.phase != engine::PointerPhase::Down) return false;
  if (!event.isTouch && event.button != engine::PointerButton::Left) return false;
  const bool inArea = AreaWorldRect().Contains(event.position);
  engine::Object* hit = events->Raycast(event.position);
  const bool onMap = inArea && (IsOnMap(hit) || hit == Background.Get());

  // A second finger on the map turns what the first one does into a pinch. Fitted, the first one's press
  // went through already: it is let go without its click.
  if (event.isTouch && onMap && _tracked.size() == 1 && _tracked[0].down.isTouch) {
    if (_tracked[0].gesture == Gesture::Passed) {
      engine::PointerEvent cancel = _tracked[0].down;
      cancel.phase = engine::PointerPhase::Cancel;
      cancel.position = _tracked[0].last;
      events->DispatchPointer(cancel);
    }
    _tracked.push_back({event.pointerId, event, event.position, Gesture::Pinch});
    StartPinch();
    return true;
  }

  if (!IsZoomed()) {
    // Fitted, presses go through untouched: a press is only remembered (a finger on the map is watched
    // for a second one), and a double tap on the paper of the map zooms in there.
    Remember(hit);
    if (event.isTouch && onMap && _tracked.empty())
      _tracked.push_back({event.pointerId, event, event.position, Gesture::Passed});
    if (onMap && hit == Background.Get()) DoubleTapAt(event.position);
    return false;
  }
  if (!onMap || HandlesDrags(hit)) return false;
  _tracked.push_back({event.pointerId, event, event.position, Gesture::Pending});
  return true;
}

bool MapZoomController::FilterScroll(engine::Vec2 position, engine::Vec2 notches) {
  if (!AreaWorldRect().Contains(position)) return false;
  engine::EventSystem* events = Context().CurrentEventSystem();
  engine::Object* hit = events ? events->Raycast(position) : nullptr;
  if (!IsOnMap(hit) && hit != Background.Get()) return false;
  if (Context().Input().GetKey(engine::Key::Control)) {
    if (_measure) Remeasure();
    if (_zoomIn <= 1 || notches.y == 0) return false;
    ZoomBy(std::pow(Data.WheelFactor, notches.y), position);
    return true;
  }
  if (!IsZoomed()) return false;
  // The wheel moves the view over the sheet: up shows what is above.
  PanBy(engine::Vec2{-notches.x, -notches.y} * Data.WheelPan);
  return true;
}

}  // namespace brelvin
