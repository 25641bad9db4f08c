/*
 * Shifts an element sideways when its scaled width would pass a screen margin. Enabling it or a
 * change of size marks the rect for a layout rebuild. The fitting step starts from
 * _initialPosition, not from the current position, so repeated passes do not add up their shifts.
 */
#include "core/layout/ScreenFitter.h"

#include "core/layout/ScreenUtil.h"
#include "engine/AppContext.h"
#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace brelvin {

void ScreenFitter::OnEnable() {
  Rect().AddLayoutParticipant(false);
  // Taking the size now keeps the next Update from marking the rect again for an unchanged size.
  _lastSize = Rect().Size();
  SetDirty();
}

void ScreenFitter::OnDisable() {
  Rect().RemoveLayoutParticipant(false);
  ResetPosition();
}

// The engine has no size-changed callback; a size change between frames marks the element as a resize
// would.
void ScreenFitter::Update(float /*dt*/) {
  const engine::Vec2 size = Rect().Size();
  if (size == _lastSize) return;
  _lastSize = size;
  SetDirty();
}

void ScreenFitter::SetDirty() {
  if (IsActiveAndEnabled()) engine::LayoutPass::MarkForRebuild(Rect());
}

void ScreenFitter::ResetPosition() {
  _shiftPosition = {0, 0};
  Rect().SetPosition(engine::Vec3{_initialPosition.x, _initialPosition.y, 0});
}

void ScreenFitter::HandleSelfFittingAlongAxis(int /*axis*/) {
  if (!_rootCanvasScaleLookedUp) {
    _rootCanvasScaleLookedUp = true;
    engine::Canvas* outermost = nullptr;
    // The walk goes on to the root, so the last canvas found is the outermost.
    for (engine::Object* o = &GetObject(); o; o = o->Parent())
      if (auto* canvas = o->GetComponent<engine::Canvas>()) outermost = canvas;
    if (outermost) _rootCanvasScale = outermost->Rect().LocalScale();
  }
  const float b = _rootCanvasScale ? _rootCanvasScale->x : 1.0f;
  float padL = 0, padR = 0;
  if (IgnorePadding)
    if (auto* group = GetComponent<engine::HorizontalLayoutGroup>()) {
      padL = group->Padding().left;
      padR = group->Padding().right;
    }
  const float w = Rect().Width();
  const float x0 = _initialPosition.x;
  const float screenWidth = ScreenUtil::Size(Context()).x;
  engine::Vec2 shift{0, 0};
  const float right = x0 + b * w * 0.5f - b * padR;
  // The right edge goes first, and the left is tested only when the right fits. The overflow is
  // divided by the scale: with x0 950, width 100, scale 2, screen 1000, margin 10 and no padding,
  // right is 1050, the limit 980 and the shift -35.
  if (right > screenWidth - b * RightMargin) {
    shift.x = -(right - (screenWidth - b * RightMargin)) / b;
  } else {
    const float left = x0 - b * w * 0.5f + b * padL;
    if (left < b * LeftMargin) shift.x = (b * LeftMargin - left) / b;
  }
  _shiftPosition = shift;
  Rect().SetPosition(engine::Vec3{x0 + shift.x, _initialPosition.y, 0});
}

}  // namespace brelvin
