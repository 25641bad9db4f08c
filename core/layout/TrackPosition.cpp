#include "core/layout/TrackPosition.h"

#include "core/layout/ScreenUtil.h"
#include "engine/AppContext.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace brelvin {

void TrackPosition::SetAnchor(engine::RectTransform* anchor) {
  _anchor = anchor;
  _subAnchor = false;
  if (!anchor) return;
  _subAnchor = true;
  _lastAnchorPosition = anchor->Position();
  OnPositionChanged();
}

void TrackPosition::SetTarget(engine::RectTransform* target) {
  _target = target;
  _subTarget = false;
  if (target) {
    _subTarget = true;
    _lastTargetRect = target->GetRect();
  }
  OnTargetRectChanged();
}

void TrackPosition::Resubscribe() {
  engine::RectTransform* anchor = _anchor.Get();
  engine::RectTransform* target = _target.Get();
  if (!anchor || !target) return;
  // A new watch starts from where the ends are now, and places the target there at once.
  _subAnchor = true;
  _lastAnchorPosition = anchor->Position();
  if (TrackTargetSize) {
    _subTarget = true;
    _lastTargetRect = target->GetRect();
  }
  OnPositionChanged();
}

void TrackPosition::OnDisable() {
  _subAnchor = false;
  _subTarget = false;
}

void TrackPosition::LateUpdate(float /*dt*/) {
  if (_subAnchor)
    if (engine::RectTransform* anchor = _anchor.Get()) {
      const engine::Vec3 p = anchor->Position();
      if (!(p == _lastAnchorPosition)) {
        _lastAnchorPosition = p;
        OnPositionChanged();
      }
    }
  if (_subTarget)
    if (engine::RectTransform* target = _target.Get()) {
      const engine::Rect r = target->GetRect();
      if (!(r == _lastTargetRect)) {
        _lastTargetRect = r;
        OnTargetRectChanged();
      }
    }
}

void TrackPosition::OnPositionChanged() {
  engine::RectTransform* anchor = _anchor.Get();
  engine::RectTransform* target = _target.Get();
  if (!anchor || !target) return;
  const engine::Vec3 p = anchor->Position();
  RecomputePosition({p.x, p.y}, Delta, target->GetRect());
}

void TrackPosition::OnTargetRectChanged() {
  OnPositionChanged();
}

void TrackPosition::RecomputePosition(engine::Vec2 position, engine::Vec2 delta, engine::Rect targetRect) {
  if (!Enabled()) return;
  engine::RectTransform* target = _target.Get();
  engine::RectTransform* anchor = _anchor.Get();
  if (!target) return;
  const engine::Vec2 screen = ScreenUtil::Size(Context());
  const float k = target->LossyScale().x;
  // The bottom and top of what must stay on screen with the target at `d`, in pixels.
  auto extent = [&](engine::Vec2 d) {
    const float py = position.y + d.y;
    float bottom = TrackTargetSize ? py + targetRect.y * k : py;
    float top = TrackTargetSize ? py + (targetRect.height + targetRect.y) * k : py;
    (d.y >= 0 ? top : bottom) += (d.y >= 0 ? 1.0f : -1.0f) * FarSide * std::abs(k);
    return std::pair{bottom, top};
  };
  auto overflow = [&](engine::Vec2 d) {
    const auto [bottom, top] = extent(d);
    return std::max(0.0f, -bottom) + std::max(0.0f, top - screen.y);
  };
  bool flipped = false;
  if (FlipToFit) {
    const float here = overflow(delta), there = overflow(OtherDelta);
    flipped = here > 0 && there < here;
    if (flipped) delta = OtherDelta;
  }
  const float px = position.x + delta.x;
  const float py = position.y + delta.y;
  // The right and top extents of the rectangle from its pivot, in pixels.
  const float xR = (targetRect.width + targetRect.x) * k;
  const float yT = (targetRect.height + targetRect.y) * k;
  const float left = TrackTargetSize ? px + targetRect.x * k : px;
  const float right = TrackTargetSize ? px + xR : px;
  const auto [bottom, top] = extent(delta);
  const float ownBottom = TrackTargetSize ? py + targetRect.y * k : py;
  const float ownTop = TrackTargetSize ? py + yT : py;
  // Pushed back in from the left or bottom, the rectangle's edge lands on the screen edge whatever its
  // pivot: the pivot goes to the rectangle's extent below or left of it. What it shows beyond its own
  // rectangle is pushed in with it.
  float x = KeepOnScreen && left < 0 ? -targetRect.x * k : px;
  float y = KeepOnScreen && bottom < 0 ? -targetRect.y * k + (ownBottom - bottom) : py;
  if (KeepOnScreen && right > screen.x) x = screen.x - xR;
  if (KeepOnScreen && top > screen.y) y = screen.y - yT - (top - ownTop);
  const engine::Vec3 current = target->Position();
  target->SetPosition(engine::Vec3{x, y, current.z});
  if (anchor) {
    const engine::Vec3 t = target->Position();
    const engine::Vec3 a = anchor->Position();
    const float dx = t.x - a.x, dy = t.y - a.y, dz = t.z - a.z;
    SetInPosition(std::sqrt(dx * dx + dy * dy + dz * dz) < 0.01f);
  }
  if (flipped != _flipped) {
    _flipped = flipped;
    OnSideChanged.Raise();
  }
}

void TrackPosition::SetInPosition(bool value) {
  if (value == _inPosition) return;
  _inPosition = value;
  if (value)
    OnInPosition.Raise();
  else
    OnOutOfPosition.Raise();
}

}  // namespace brelvin
