/*
 * Resizes the object's own rect to its minimum or preferred layout size, one axis per layout
 * callback. Mode changes, enabling and disabling only mark the rect for rebuild; the size itself
 * is written in SetLayoutHorizontal and SetLayoutVertical.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutPass.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
void Fit(RectTransform& rect, Axis axis, ContentSizeFitter::FitMode mode) {
  // The axis is left untouched, so a size set elsewhere stays.
  if (mode == ContentSizeFitter::FitMode::Unconstrained) return;
  const float size = mode == ContentSizeFitter::FitMode::MinSize
                         ? LayoutUtility::GetMinSize(rect, axis)
                         : LayoutUtility::GetPreferredSize(rect, axis);
  rect.SetSizeWithCurrentAnchors(axis, size);
}
}  // namespace

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
  if (_horizontal == mode) return;
  _horizontal = mode;
  // A mode changed while inactive needs no mark here, because OnEnable marks the rect.
  if (IsActiveAndEnabled()) LayoutPass::MarkForRebuild(Rect());
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
  if (_vertical == mode) return;
  _vertical = mode;
  if (IsActiveAndEnabled()) LayoutPass::MarkForRebuild(Rect());
}

void ContentSizeFitter::SetLayoutHorizontal() {
  Fit(Rect(), Axis::Horizontal, _horizontal);
}
void ContentSizeFitter::SetLayoutVertical() {
  Fit(Rect(), Axis::Vertical, _vertical);
}

void ContentSizeFitter::OnEnable() {
  Rect().AddLayoutParticipant(false);
  LayoutPass::MarkForRebuild(Rect());
}

void ContentSizeFitter::OnDisable() {
  Rect().RemoveLayoutParticipant(false);
  LayoutPass::MarkForRebuild(Rect());
}

}  // namespace engine
