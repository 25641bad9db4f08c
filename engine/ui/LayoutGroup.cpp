/*
 * Gathers the children that take part in layout, stores size totals per axis and turns padding and
 * alignment into child positions. CalculateLayoutInputHorizontal has to run first in a rebuild,
 * since it refills the child list that the work on both axes uses. Derived groups then store their
 * totals with SetLayoutInputForAxis, ask GetStartOffset where the content begins and write each
 * child with SetChildAlongAxis.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/Object.h"
#include "engine/ui/LayoutPass.h"

namespace engine {

void LayoutGroup::SetPadding(RectOffset padding) {
  SetProperty(_padding, padding);
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
  SetProperty(_childAlignment, alignment);
}

void LayoutGroup::SetDirty() {
  if (IsActiveAndEnabled()) LayoutPass::MarkForRebuild(Rect());
}

void LayoutGroup::OnEnable() {
  Rect().AddLayoutParticipant(true);
  LayoutPass::MarkForRebuild(Rect());
}

void LayoutGroup::OnDisable() {
  Rect().RemoveLayoutParticipant(true);
  LayoutPass::MarkForRebuild(Rect());
}

void LayoutGroup::CalculateLayoutInputHorizontal() {
  // The list holds plain pointers, so it is rebuilt each time instead of being trusted across
  // rebuilds. A derived override must call this version before it reads RectChildren.
  _rectChildren.clear();
  const Object& object = GetObject();
  for (std::size_t i = 0; i < object.ChildCount(); ++i) {
    Object& child = object.Child(i);
    // A child that is being destroyed can still be in the list of children; skipping it keeps it
    // from taking up space.
    if (!child.ActiveInHierarchy() || child.IsDestroying()) continue;
    bool ignore = false;
    // One active ignorer that says yes is enough to leave the child out; a disabled one has no
    // say.
    for (const auto& c : child.Components())
      if (auto* ignorer = ComponentCast<ILayoutIgnorer>(c.get());
          ignorer && c->IsActiveAndEnabled() && ignorer->IgnoreLayout()) {
        ignore = true;
        break;
      }
    if (!ignore) _rectChildren.push_back(&child.Rect());
  }
}

float LayoutGroup::GetTotalMinSize(Axis axis) const {
  return axis == Axis::Horizontal ? _totalMin.x : _totalMin.y;
}

float LayoutGroup::GetTotalPreferredSize(Axis axis) const {
  return axis == Axis::Horizontal ? _totalPreferred.x : _totalPreferred.y;
}

float LayoutGroup::GetTotalFlexibleSize(Axis axis) const {
  return axis == Axis::Horizontal ? _totalFlexible.x : _totalFlexible.y;
}

void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible,
                                        Axis axis) {
  if (axis == Axis::Horizontal) {
    _totalMin.x = totalMin;
    _totalPreferred.x = totalPreferred;
    _totalFlexible.x = totalFlexible;
  } else {
    _totalMin.y = totalMin;
    _totalPreferred.y = totalPreferred;
    _totalFlexible.y = totalFlexible;
  }
}

float LayoutGroup::GetAlignmentOnAxis(Axis axis) const {
  // Relies on the anchors being numbered row by row, three to a row: value 5 gives 5 % 3 = 2, so
  // 1.0 horizontally, and 5 / 3 = 1, so 0.5 vertically.
  const int a = static_cast<int>(_childAlignment);
  return axis == Axis::Horizontal ? static_cast<float>(a % 3) * 0.5f : static_cast<float>(a / 3) * 0.5f;
}

float LayoutGroup::GetStartOffset(Axis axis, float requiredSpaceWithoutPadding) const {
  const bool horizontal = axis == Axis::Horizontal;
  const float requiredSpace =
      requiredSpaceWithoutPadding + (horizontal ? _padding.Horizontal() : _padding.Vertical());
  const float available = horizontal ? Rect().Width() : Rect().Height();
  // Width 200, padding 10 on both sides and content 100 leave a surplus of 80, so centred content
  // starts at 10 + 40 = 50. When the content is too large the surplus is negative, and centred or
  // end-aligned content starts before the padding edge.
  const float surplus = available - requiredSpace;
  return (horizontal ? _padding.left : _padding.top) + surplus * GetAlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float pos) {
  // The size delta is passed back as the size, so this overload is meant for groups that move a
  // child without resizing it.
  const float size = axis == Axis::Horizontal ? child.SizeDelta().x : child.SizeDelta().y;
  SetChildAlongAxis(child, axis, pos, size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size) {
  child.SetInsetAndSizeFromParentEdge(axis == Axis::Horizontal ? RectEdge::Left : RectEdge::Top, pos, size);
}

void LayoutGroup::SetLayoutSelfSize(Axis axis, float size) {
  Rect().SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
