/*
 * Compares a block's size plus margins with its parent's size, on enabling and at every update,
 * and sets one local scale for both axes. Disabling returns the scale to 1.
 */
#include "core/layout/FitScaleToParent.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace brelvin {

void FitScaleToParent::OnEnable() {
  _canvas = GetComponent<engine::Canvas>();
  _rect = &Rect();
  // The parent is looked up only here, so a block moved to another parent follows it from the next
  // enabling.
  _parentRect = Rect().ParentRect();
  Handle();
}

void FitScaleToParent::Update(float /*dt*/) {
  Handle();
}

void FitScaleToParent::OnDisable() {
  SetScaleFactor(1);
}

void FitScaleToParent::Handle() {
  engine::RectTransform* rect = _rect.Get();
  engine::RectTransform* parent = _parentRect.Get();
  if (!rect || !parent) return;
  const engine::Rect p = parent->GetRect();
  const engine::Vec2 size = rect->SizeDelta();
  // A 380 wide block with a margin of 20 in a 300 wide parent gives 300 / 400 = 0.75; with room to
  // spare it gives 1.
  const float sx = p.width < size.x + horizontalMargin ? p.width / (size.x + horizontalMargin) : 1.0f;
  const float sy = p.height < size.y + verticalMargin ? p.height / (size.y + verticalMargin) : 1.0f;
  SetScaleFactor(std::min(sx, sy));
}

void FitScaleToParent::SetScaleFactor(float scaleFactor) {
  if (scaleFactor == m_PrevScaleFactor) return;
  if (engine::RectTransform* rect = _rect.Get())
    rect->SetLocalScale(engine::Vec3{scaleFactor, scaleFactor, 0});
  m_PrevScaleFactor = scaleFactor;
}

}  // namespace brelvin
