#pragma once

#include "engine/rx/Subject.h"
#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
}

namespace brelvin {

// Keeps a floating element (Target) at its Anchor plus Delta, following the anchor as it moves and, with
// TrackTargetSize, the target as it resizes; with KeepOnScreen the whole target rectangle is held inside
// the screen. Every action panel is placed by one of these.
//
// Anchor and target are polled once per frame (after the frame's updates) rather than observed: the engine
// caches world positions, so the poll is a comparison.
class TrackPosition : public engine::Component {
 public:
  engine::rx::Event<> OnOutOfPosition;
  engine::rx::Event<> OnInPosition;
  engine::Vec2 Delta{0, 0};
  bool KeepOnScreen = true;
  bool TrackTargetSize = true;
  // With FlipToFit the target takes OtherDelta (its place on the other side of the anchor) while at Delta
  // it would leave the screen at the top or the bottom and there it would not, or less; where neither
  // fits, the one that leaves less is held inside the screen.
  bool FlipToFit = false;
  engine::Vec2 OtherDelta{0, 0};
  // What the target shows beyond its own rectangle on the side away from the anchor (above it when the
  // delta in use lifts it, below it otherwise), in its own units: kept on screen with it.
  float FarSide = 0;
  // Raised when the target moves to the other side of its anchor, or back.
  engine::rx::Event<> OnSideChanged;

  engine::RectTransform* Anchor() const { return _anchor.Get(); }
  // Follows `anchor` from now on and places the target at once.
  void SetAnchor(engine::RectTransform* anchor);
  engine::RectTransform* Target() const { return _target.Get(); }
  void SetTarget(engine::RectTransform* target);
  bool InPosition() const { return _inPosition; }
  // The delta the target stands at now: Delta, or OtherDelta while flipped.
  engine::Vec2 CurrentDelta() const { return _flipped ? OtherDelta : Delta; }
  bool Flipped() const { return _flipped; }
  // Places the target again now (after FarSide or a delta changed).
  void Reposition() { OnPositionChanged(); }

  void RecomputePosition(engine::Vec2 position, engine::Vec2 delta, engine::Rect targetRect);

 protected:
  void Start() override { Resubscribe(); }
  void OnEnable() override { Resubscribe(); }
  void OnDisable() override;
  void LateUpdate(float dt) override;

 private:
  void Resubscribe();
  void OnPositionChanged();
  void OnTargetRectChanged();
  void SetInPosition(bool value);

  engine::Ref<engine::RectTransform> _target;
  engine::Ref<engine::RectTransform> _anchor;
  // The two "subscriptions": whether each end is watched, and what it was last seen at.
  bool _subAnchor = false;
  bool _subTarget = false;
  engine::Vec3 _lastAnchorPosition{};
  engine::Rect _lastTargetRect{};
  bool _inPosition = false;
  bool _flipped = false;
};

}  // namespace brelvin
