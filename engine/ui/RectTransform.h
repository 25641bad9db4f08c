#pragma once

#include "engine/scene/Math.h"
#include "engine/scene/Transform.h"
#include "engine/ui/Affine2D.h"

#include <array>
#include <cstdint>

namespace engine {

class PropertyRegistry;

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask;
class Object;

enum class Axis { Horizontal = 0, Vertical = 1 };
enum class RectEdge { Left, Right, Top, Bottom };

// Position and size of an object relative to its parent's rectangle: anchors, pivot, anchored position and
// size delta, in canvas units; then local scale and rotation (degrees about z, counter-clockwise).
//
// World space is screen pixels with the origin at the bottom left. The root canvas maps its units to pixels
// through its scale factor (it writes that into its own RectTransform), so nothing here knows about canvases.
//
// What the renderer may rely on:
// - WorldCorners/WorldRect/LocalToWorld/LossyScale/WorldRotation are cached: reading them for an unchanged
//   object costs a flag test, never an allocation. Any write here, any change of an ancestor and any
//   re-parenting invalidate the cache of the object and its subtree; every visible write marks the scene
//   dirty.
// - GetGraphic/GetCanvasGroup/GetCanvas/GetRectMask give the UI components of the object without a search
//   (nullptr when absent; check IsActiveAndEnabled before drawing).
//
// Inside a Component subclass the name Rect means Component::Rect() (this RectTransform): spell the value
// type engine::Rect there.
class RectTransform : public Transform {
 public:
  // Adds this type's animatable properties to `registry`.
  static void RegisterProperties(PropertyRegistry& registry);
  // --- what the object's layout says (canvas units)
  Vec2 AnchorMin() const { return _anchorMin; }
  Vec2 AnchorMax() const { return _anchorMax; }
  Vec2 Pivot() const { return _pivot; }
  Vec2 AnchoredPosition() const { return _anchoredPosition; }
  Vec2 SizeDelta() const { return _sizeDelta; }
  Vec3 LocalScale() const { return _localScale; }
  float Rotation() const { return _rotation; }
  // The lower-left and upper-right corners relative to the anchors.
  Vec2 OffsetMin() const;
  Vec2 OffsetMax() const;

  void SetAnchorMin(Vec2 v);
  void SetAnchorMax(Vec2 v);
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 v);
  void SetAnchoredPosition(Vec2 v);
  void SetAnchoredPositionX(float x) { SetAnchoredPosition({x, _anchoredPosition.y}); }
  void SetAnchoredPositionY(float y) { SetAnchoredPosition({_anchoredPosition.x, y}); }
  void SetSizeDelta(Vec2 v);
  void SetLocalScale(Vec3 v);
  void SetLocalScale(float uniform) { SetLocalScale(Vec3{uniform, uniform, uniform}); }
  void SetRotation(float degrees);
  void SetOffsetMin(Vec2 v);
  void SetOffsetMax(Vec2 v);
  // Makes the rect `size` wide (or high) whatever its anchors are, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors the rect to one edge of its parent, `inset` from it, `size` long along that axis.
  void SetInsetAndSizeFromParentEdge(RectEdge edge, float inset, float size);
  // Stretches the rect over its whole parent (anchors 0..1, no offsets).
  void StretchToParent();

  // --- derived (cached)
  // The rect in its own space, relative to its pivot (x = -pivot.x * width).
  engine::Rect GetRect() const;
  float Width() const { return GetRect().width; }
  float Height() const { return GetRect().height; }
  Vec2 Size() const {
    const engine::Rect r = GetRect();
    return {r.width, r.height};
  }
  // The pivot's position in the parent's space (relative to the parent's pivot).
  Vec2 LocalPosition() const;

  // The pivot in world space (screen pixels). z is always 0: the UI is flat.
  Vec3 Position() const;
  // Moves the object so that its pivot lands on `world` (z is ignored), by changing its anchored position.
  void SetPosition(Vec3 world);
  void SetPosition(Vec2 world) { SetPosition(Vec3{world.x, world.y, 0}); }
  // The product of the local scales from the root down to this object (the root canvas contributes its
  // scale factor).
  Vec3 LossyScale() const;
  // The sum of the rotations from the root down, in degrees.
  float WorldRotation() const;
  const Affine2D& LocalToWorld() const;
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
  const std::array<Vec2, 4>& WorldCorners() const;
  // The axis-aligned bounds of the world corners.
  engine::Rect WorldRect() const;
  Vec2 TransformPoint(Vec2 local) const { return LocalToWorld().Apply(local); }
  Vec2 InverseTransformPoint(Vec2 world) const;
  // True when the screen point lies inside the (possibly rotated) rect.
  bool ContainsScreenPoint(Vec2 screen) const;
  // Changes each time the world data of this object changes; cheap to poll for "did it move".
  std::uint64_t WorldVersion() const;

  RectTransform* ParentRect() const;

  // --- UI components of this object, for the renderer and the event system
  Graphic* GetGraphic() const { return _graphic; }
  CanvasGroup* GetCanvasGroup() const { return _canvasGroup; }
  Canvas* GetCanvas() const { return _canvas; }
  RectMask* GetRectMask() const { return _rectMask; }

  // --- engine plumbing (scene and UI components call these; application code does not)
  void OnHierarchyChanged(Object* oldParent) override;
  void OnSiblingOrderChanged() override;
  RectTransform& AsRect() override { return *this; }
  void RegisterGraphic(Graphic* g) { _graphic = g; }
  void RegisterCanvasGroup(CanvasGroup* g) { _canvasGroup = g; }
  void RegisterCanvas(Canvas* c) { _canvas = c; }
  void RegisterRectMask(RectMask* m) { _rectMask = m; }
  // Layout components on this object count themselves in, so that size changes reach the layout pass.
  void AddLayoutParticipant(bool isGroup);
  void RemoveLayoutParticipant(bool isGroup);
  bool HasLayoutParticipants() const { return _layoutParticipants > 0; }
  bool HasLayoutGroup() const { return _layoutGroups > 0; }
  bool LayoutQueued() const { return _layoutQueued; }
  void SetLayoutQueued(bool queued) { _layoutQueued = queued; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Changed(bool sizeChanged);
  void InvalidateTree(bool sizeChanged);
  void Recompute() const;
  void Ensure() const {
    if (_dirty) Recompute();
  }
  void MarkLayoutAround();

  Vec2 _anchorMin{0.5f, 0.5f};
  Vec2 _anchorMax{0.5f, 0.5f};
  Vec2 _pivot{0.5f, 0.5f};
  Vec2 _anchoredPosition{};
  Vec2 _sizeDelta{100, 100};
  Vec3 _localScale{1, 1, 1};
  float _rotation = 0;

  // World cache. A dirty object has only dirty descendants, which lets invalidation stop early.
  mutable bool _dirty = true;
  mutable engine::Rect _rect{};
  mutable Vec2 _localPosition{};
  mutable Affine2D _localToWorld{};
  mutable Vec3 _lossyScale{1, 1, 1};
  mutable float _worldRotation = 0;
  mutable std::array<Vec2, 4> _corners{};
  mutable engine::Rect _worldRect{};
  mutable std::uint64_t _worldVersion = 0;

  Graphic* _graphic = nullptr;
  CanvasGroup* _canvasGroup = nullptr;
  Canvas* _canvas = nullptr;
  RectMask* _rectMask = nullptr;
  int _layoutParticipants = 0;
  int _layoutGroups = 0;
  bool _layoutQueued = false;
};

}  // namespace engine
