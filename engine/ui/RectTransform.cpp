/*
 * Turns anchors, pivot, offsets, scale and rotation into cached world data, computed only when
 * read. Setters store their value and call Changed, which marks the subtree dirty, tells the scene
 * and, for a size change, queues the layouts affected. Getters of derived values go through
 * Ensure, which runs Recompute on a dirty object after bringing its ancestors up to date. Both
 * halves depend on one invariant: below a dirty object everything is dirty too.
 */
#include "engine/ui/RectTransform.h"

#include "engine/anim/PropertyRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/LayoutPass.h"

#include <algorithm>

namespace engine {

namespace {
bool Stretches(const RectTransform& r) {
  // With both anchors at one point the size is just the size delta, so a parent's new size does
  // not reach the child. Anchors apart on either axis make it depend on the parent.
  return r.AnchorMin().x != r.AnchorMax().x || r.AnchorMin().y != r.AnchorMax().y;
}
}  // namespace

RectTransform* RectTransform::ParentRect() const {
  Object* parent = GetObject().Parent();
  return parent ? &parent->Rect() : nullptr;
}

// ------------------------------------------------------------------------------------------ invalidation

void RectTransform::Changed(bool sizeChanged) {
  // Pass true only when the size may differ: moves, scales, rotations and pivot changes dirty the
  // world data but need no new layout.
  InvalidateTree(sizeChanged);
  GetObject().GetScene().MarkChanged(GetObject());
  if (sizeChanged) MarkLayoutAround();
}

// Marks this object and its subtree for recomputing. A size change travels on only through
// stretched children; below a child of fixed size the walk continues as a plain move and stops at
// the first object already dirty.
void RectTransform::InvalidateTree(bool sizeChanged) {
  // A dirty object has only dirty descendants, so a plain move can stop here; a size change still has to
  // reach the stretched descendants whose layouts depend on it.
  if (_dirty && !sizeChanged) return;
  _dirty = true;
  for (const auto& child : GetObject().Children()) {
    RectTransform& r = child->Rect();
    const bool childSizeChanges = sizeChanged && Stretches(r);
    r.InvalidateTree(childSizeChanges);
    if (childSizeChanges && r.HasLayoutParticipants()) LayoutPass::MarkForRebuild(r);
  }
}

// Queues the layouts that a change of this rect can upset: its own, and the parent's group, which
// places this rect among its siblings.
void RectTransform::MarkLayoutAround() {
  if (HasLayoutParticipants()) LayoutPass::MarkForRebuild(*this);
  if (RectTransform* parent = ParentRect(); parent && parent->HasLayoutGroup())
    LayoutPass::MarkForRebuild(*parent);
}

void RectTransform::OnEnable() {
  MarkLayoutAround();
}
void RectTransform::OnDisable() {
  MarkLayoutAround();
}

void RectTransform::OnHierarchyChanged(Object* oldParent) {
  // The new parent may have a different size and transform, so the whole cache is void. The old
  // parent's group is queued as well, because it has lost a child; MarkLayoutAround then covers
  // the new parent.
  InvalidateTree(true);
  if (oldParent && oldParent->Rect().HasLayoutGroup()) LayoutPass::MarkForRebuild(oldParent->Rect());
  MarkLayoutAround();
}

void RectTransform::OnSiblingOrderChanged() {
  if (RectTransform* parent = ParentRect(); parent && parent->HasLayoutGroup())
    LayoutPass::MarkForRebuild(*parent);
}

void RectTransform::AddLayoutParticipant(bool isGroup) {
  // Counts rather than flags, since an object can carry several layout components: removing one of
  // two must leave the other registered. A group counts in both totals.
  ++_layoutParticipants;
  if (isGroup) ++_layoutGroups;
}

void RectTransform::RemoveLayoutParticipant(bool isGroup) {
  // Stopping at 0 keeps an unmatched removal from making a later add go unnoticed.
  _layoutParticipants = std::max(0, _layoutParticipants - 1);
  if (isGroup) _layoutGroups = std::max(0, _layoutGroups - 1);
}

// ----------------------------------------------------------------------------------------------- setters

void RectTransform::SetAnchorMin(Vec2 v) {
  // Writing an equal value leaves caches and the layout queue alone. The other setters keep the
  // same rule, so repeated writes of a settled value cost only a comparison.
  if (_anchorMin == v) return;
  _anchorMin = v;
  Changed(true);
}

void RectTransform::SetAnchorMax(Vec2 v) {
  if (_anchorMax == v) return;
  _anchorMax = v;
  Changed(true);
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  if (_anchorMin == min && _anchorMax == max) return;
  // Both anchors are stored before the single Changed call, so the subtree is walked once and no
  // reader sees half the change.
  _anchorMin = min;
  _anchorMax = max;
  Changed(true);
}

void RectTransform::SetPivot(Vec2 v) {
  if (_pivot == v) return;
  _pivot = v;
  // The pivot shifts the rect around its origin but leaves width and height as they are.
  Changed(false);
}

void RectTransform::SetAnchoredPosition(Vec2 v) {
  if (_anchoredPosition == v) return;
  _anchoredPosition = v;
  Changed(false);
}

void RectTransform::SetSizeDelta(Vec2 v) {
  if (_sizeDelta == v) return;
  _sizeDelta = v;
  Changed(true);
}

void RectTransform::SetLocalScale(Vec3 v) {
  if (_localScale == v) return;
  _localScale = v;
  Changed(false);
}

void RectTransform::SetRotation(float degrees) {
  if (_rotation == degrees) return;
  _rotation = degrees;
  Changed(false);
}

Vec2 RectTransform::OffsetMin() const {
  return _anchoredPosition - _sizeDelta * _pivot;
}

Vec2 RectTransform::OffsetMax() const {
  return _anchoredPosition + _sizeDelta * (Vec2{1, 1} - _pivot);
}

void RectTransform::SetOffsetMin(Vec2 v) {
  // Moves the lower-left corner and keeps the upper-right one fixed. With pivot 0.5, size 100 and
  // position 0, the corner is at -50; setting -30 gives offset 20, size 80 and position 10, so the
  // other corner stays at 50.
  const Vec2 offset = v - OffsetMin();
  const Vec2 size = _sizeDelta - offset;
  const Vec2 position = _anchoredPosition + offset * (Vec2{1, 1} - _pivot);
  if (size == _sizeDelta && position == _anchoredPosition) return;
  _sizeDelta = size;
  _anchoredPosition = position;
  Changed(true);
}

void RectTransform::SetOffsetMax(Vec2 v) {
  // The mirror case: the size grows by the offset and the position moves by the pivot's share of
  // it, which keeps the lower-left corner fixed.
  const Vec2 offset = v - OffsetMax();
  const Vec2 size = _sizeDelta + offset;
  const Vec2 position = _anchoredPosition + offset * _pivot;
  if (size == _sizeDelta && position == _anchoredPosition) return;
  _sizeDelta = size;
  _anchoredPosition = position;
  Changed(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  const RectTransform* parent = ParentRect();
  // The parent's current size is baked into the size delta, so a later resize of the parent
  // changes a stretched rect again. For a parent 400 wide, anchors 0 to 1 and size 300, the delta
  // is -100. Without a parent the delta is the size itself.
  const Vec2 parentSize = parent ? parent->Size() : Vec2{};
  Vec2 delta = _sizeDelta;
  if (axis == Axis::Horizontal) {
    delta.x = size - parentSize.x * (_anchorMax.x - _anchorMin.x);
  } else {
    delta.y = size - parentSize.y * (_anchorMax.y - _anchorMin.y);
  }
  SetSizeDelta(delta);
}

void RectTransform::SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size) {
  const bool horizontal = edge == RectEdge::Left || edge == RectEdge::Right;
  // Right and top are the far ends of their axes, as y grows upwards.
  const bool fromEnd = edge == RectEdge::Right || edge == RectEdge::Top;
  const float anchor = fromEnd ? 1.0f : 0.0f;
  Vec2 anchorMin = _anchorMin, anchorMax = _anchorMax, sizeDelta = _sizeDelta, position = _anchoredPosition;
  if (horizontal) {
    anchorMin.x = anchorMax.x = anchor;
    sizeDelta.x = size;
    // The anchored position refers to the pivot, so the pivot's share of the size is added to the
    // inset. From the right edge with inset 10, size 100 and pivot 0.5, the position is -60, which
    // puts the rect's right side 10 inside the parent's.
    position.x = fromEnd ? -inset - size * (1 - _pivot.x) : inset + size * _pivot.x;
  } else {
    anchorMin.y = anchorMax.y = anchor;
    sizeDelta.y = size;
    position.y = fromEnd ? -inset - size * (1 - _pivot.y) : inset + size * _pivot.y;
  }
  if (anchorMin == _anchorMin && anchorMax == _anchorMax && sizeDelta == _sizeDelta &&
      position == _anchoredPosition)
    return;
  // Must be worked out before the fields are overwritten. A change of inset alone is a move and
  // queues no layout.
  const bool sizeChanged = anchorMin != _anchorMin || anchorMax != _anchorMax || sizeDelta != _sizeDelta;
  _anchorMin = anchorMin;
  _anchorMax = anchorMax;
  _sizeDelta = sizeDelta;
  _anchoredPosition = position;
  Changed(sizeChanged);
}

void RectTransform::StretchToParent() {
  if (_anchorMin == Vec2{0, 0} && _anchorMax == Vec2{1, 1} && _sizeDelta == Vec2{0, 0} &&
      _anchoredPosition == Vec2{0, 0})
    return;
  _anchorMin = {0, 0};
  _anchorMax = {1, 1};
  _sizeDelta = {0, 0};
  _anchoredPosition = {0, 0};
  Changed(true);
}

// ------------------------------------------------------------------------------------------------ derived

void RectTransform::Recompute() const {
  const RectTransform* parent = ParentRect();
  engine::Rect parentRect{};
  Affine2D parentWorld{};
  Vec3 parentLossy{1, 1, 1};
  float parentRotation = 0;
  if (parent) {
    // Recurses up to the root as far as needed. The parent must be clean before this object is: a
    // clean child under a dirty parent would be missed by the next InvalidateTree, which stops at
    // the parent.
    parent->Ensure();
    parentRect = parent->_rect;
    parentWorld = parent->_localToWorld;
    parentLossy = parent->_lossyScale;
    parentRotation = parent->_worldRotation;
  }

  // The parent's rect is relative to its own pivot, so its origin is usually negative. For a
  // parent 400 wide with pivot 0.5 it is -200; anchors 0.25 and 0.75 then lie at -100 and 100, and
  // a size delta of 20 makes this rect 220 wide.
  const Vec2 parentOrigin{parentRect.x, parentRect.y};
  const Vec2 parentSize{parentRect.width, parentRect.height};
  const Vec2 anchorMinPos = parentOrigin + _anchorMin * parentSize;
  const Vec2 anchorMaxPos = parentOrigin + _anchorMax * parentSize;
  const Vec2 size = (_anchorMax - _anchorMin) * parentSize + _sizeDelta;
  // The point between the anchors, chosen by the pivot, from which the anchored position is
  // measured.
  const Vec2 reference = anchorMinPos + (anchorMaxPos - anchorMinPos) * _pivot;

  _localPosition = reference + _anchoredPosition;
  _rect = {-_pivot.x * size.x, -_pivot.y * size.y, size.x, size.y};
  _localToWorld = parentWorld * Affine2D::TRS(_localPosition, _rotation, {_localScale.x, _localScale.y});
  _lossyScale = {parentLossy.x * _localScale.x, parentLossy.y * _localScale.y, parentLossy.z * _localScale.z};
  _worldRotation = parentRotation + _rotation;

  const float x0 = _rect.x, y0 = _rect.y, x1 = _rect.x + _rect.width, y1 = _rect.y + _rect.height;
  _corners = {_localToWorld.Apply({x0, y0}), _localToWorld.Apply({x0, y1}), _localToWorld.Apply({x1, y1}),
              _localToWorld.Apply({x1, y0})};
  // Taking the extremes of all four corners keeps the bounds right under rotation and negative
  // scale, where the first corner need not be the lowest.
  float minX = _corners[0].x, maxX = minX, minY = _corners[0].y, maxY = minY;
  for (const Vec2& c : _corners) {
    minX = std::min(minX, c.x);
    maxX = std::max(maxX, c.x);
    minY = std::min(minY, c.y);
    maxY = std::max(maxY, c.y);
  }
  _worldRect = {minX, minY, maxX - minX, maxY - minY};
  // Counts recomputations, not writes: several writes between two reads raise it once.
  ++_worldVersion;
  _dirty = false;
}

engine::Rect RectTransform::GetRect() const {
  Ensure();
  return _rect;
}

Vec2 RectTransform::LocalPosition() const {
  Ensure();
  return _localPosition;
}

Vec3 RectTransform::Position() const {
  Ensure();
  // The pivot is the origin of local space, so the translation alone is its world position.
  return {_localToWorld.tx, _localToWorld.ty, 0};
}

void RectTransform::SetPosition(Vec3 world) {
  // _localPosition is read directly below, so it has to be current.
  Ensure();
  const RectTransform* parent = ParentRect();
  const Vec2 target{world.x, world.y};
  const Vec2 local = parent ? parent->LocalToWorld().Inverse().Apply(target) : target;
  // What the anchors contribute on their own; subtracting it from the wanted local position leaves
  // the anchored position.
  const Vec2 reference = _localPosition - _anchoredPosition;
  SetAnchoredPosition(local - reference);
}

Vec3 RectTransform::LossyScale() const {
  Ensure();
  return _lossyScale;
}

float RectTransform::WorldRotation() const {
  Ensure();
  return _worldRotation;
}

const Affine2D& RectTransform::LocalToWorld() const {
  Ensure();
  return _localToWorld;
}

const std::array<Vec2, 4>& RectTransform::WorldCorners() const {
  Ensure();
  return _corners;
}

engine::Rect RectTransform::WorldRect() const {
  Ensure();
  return _worldRect;
}

Vec2 RectTransform::InverseTransformPoint(Vec2 world) const {
  return LocalToWorld().Inverse().Apply(world);
}

bool RectTransform::ContainsScreenPoint(Vec2 screen) const {
  Ensure();
  // With b and c at 0 the world bounds are the rect itself and the cached ones suffice. Bounds of
  // a turned rect also cover area outside it, so otherwise the point is taken into local space.
  if (_localToWorld.b == 0 && _localToWorld.c == 0) return _worldRect.Contains(screen);
  return _rect.Contains(InverseTransformPoint(screen));
}

std::uint64_t RectTransform::WorldVersion() const {
  // Brings a pending change into the count first, so a poller does not miss it.
  Ensure();
  return _worldVersion;
}

void RectTransform::RegisterProperties(PropertyRegistry& registry) {
  // Animated values go through the ordinary setters and so invalidate caches and queue layouts
  // like any other write. SetLocalScale and SetPosition are overloaded; the lambdas pick the
  // overload.
  registry.For<RectTransform>("RectTransform", "engine::RectTransform")
      .Vector2("AnchoredPosition", &RectTransform::AnchoredPosition, &RectTransform::SetAnchoredPosition)
      .Vector2("SizeDelta", &RectTransform::SizeDelta, &RectTransform::SetSizeDelta)
      .Vector2("Pivot", &RectTransform::Pivot, &RectTransform::SetPivot)
      .Vector2("AnchorMin", &RectTransform::AnchorMin, &RectTransform::SetAnchorMin)
      .Vector2("AnchorMax", &RectTransform::AnchorMax, &RectTransform::SetAnchorMax)
      .Vector3("LocalScale", &RectTransform::LocalScale, [](RectTransform& r, Vec3 v) { r.SetLocalScale(v); })
      // One value for a uniform scale on x and y (z is left alone: the UI is flat).
      .Float(
          "Scale", [](const RectTransform& r) { return r.LocalScale().x; },
          [](RectTransform& r, float v) {
            r.SetLocalScale(Vec3{v, v, r.LocalScale().z});
          })
      .Vector3("Position", &RectTransform::Position, [](RectTransform& r, Vec3 v) { r.SetPosition(v); })
      .Float("Rotation", &RectTransform::Rotation, &RectTransform::SetRotation);
}

}  // namespace engine
