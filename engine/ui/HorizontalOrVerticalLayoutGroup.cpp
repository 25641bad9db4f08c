/*
 * Measures and places children for both rows and columns. For each axis, CalcAlongAxis sums or
 * maximises the children's sizes into group totals, and SetChildrenAlongAxis then shares out the
 * rect's actual size by those totals. Both get their figures from GetChildSizes, so measuring and
 * placing agree; the totals of an axis must be current before its children are placed.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutUtility.h"

#include <algorithm>

namespace engine {

namespace {
float Along(Vec2 v, Axis axis) {
  return axis == Axis::Horizontal ? v.x : v.y;
}
float Lerp(float a, float b, float t) {
  return a + (b - a) * t;
}
float Clamp(float v, float lo, float hi) {
  // Lower bound first: a child whose minimum exceeds the room keeps its minimum.
  if (v < lo) return lo;
  if (v > hi) return hi;
  return v;
}
}  // namespace

// Without size control, minimum and preferred are both the child's own size, so only the flexible
// share can widen its slot. Forced expansion raises a flexible size below 1 to 1 and keeps a
// larger one.
void HorizontalOrVerticalLayoutGroup::GetChildSizes(const RectTransform& child, Axis axis, bool controlSize,
                                                    bool forceExpand, float& min, float& preferred,
                                                    float& flexible) const {
  if (!controlSize) {
    min = Along(child.SizeDelta(), axis);
    preferred = min;
    flexible = 0;
  } else {
    min = LayoutUtility::GetMinSize(child, axis);
    preferred = LayoutUtility::GetPreferredSize(child, axis);
    flexible = LayoutUtility::GetFlexibleSize(child, axis);
  }
  if (forceExpand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(Axis axis, bool isVertical) {
  const bool horizontal = axis == Axis::Horizontal;
  const float padding = horizontal ? Padding().Horizontal() : Padding().Vertical();
  const bool controlSize = horizontal ? _controlWidth : _controlHeight;
  const bool forceExpand = horizontal ? _forceExpandWidth : _forceExpandHeight;
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  // True when this axis runs across the stacking direction, such as the height of a row; there the
  // largest child counts, not the sum.
  const bool alongOtherAxis = isVertical == horizontal;
  for (const RectTransform* child : RectChildren()) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    if (alongOtherAxis) {
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + _spacing;
      totalPreferred += preferred + _spacing;
      totalFlexible += flexible;
    }
  }
  // The loop added a spacing after every child, one too many. An empty group added none, so its
  // totals stay at the padding.
  if (!alongOtherAxis && !RectChildren().empty()) {
    totalMin -= _spacing;
    totalPreferred -= _spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(Axis axis, bool isVertical) {
  const bool horizontal = axis == Axis::Horizontal;
  const float size = horizontal ? Rect().Width() : Rect().Height();
  const float padding = horizontal ? Padding().Horizontal() : Padding().Vertical();
  const bool controlSize = horizontal ? _controlWidth : _controlHeight;
  const bool forceExpand = horizontal ? _forceExpandWidth : _forceExpandHeight;
  const float alignment = GetAlignmentOnAxis(axis);
  const bool alongOtherAxis = isVertical == horizontal;

  if (alongOtherAxis) {
    const float innerSize = size - padding;
    for (RectTransform* child : RectChildren()) {
      float min, preferred, flexible;
      GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
      // With an inner size of 180, a minimum of 50 and a preferred size of 120, a child gets 120,
      // or 180 if it is flexible.
      const float required = Clamp(innerSize, min, flexible > 0 ? size : preferred);
      const float start = GetStartOffset(axis, required);
      if (controlSize) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        // The child keeps its size and is shifted within its slot: 100 in a slot of 180 at
        // alignment 0.5 moves by 40.
        const float offsetInCell = (required - Along(child->SizeDelta(), axis)) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }

  float pos = horizontal ? Padding().left : Padding().top;
  float flexibleMultiplier = 0;
  // Room beyond the preferred total goes to flexible children in proportion: 400 against 300 with
  // a flexible total of 2 gives 50 per unit. With no flexible children, the whole block is aligned
  // instead.
  const float surplus = size - GetTotalPreferredSize(axis);
  if (surplus > 0) {
    if (GetTotalFlexibleSize(axis) == 0)
      pos = GetStartOffset(axis, GetTotalPreferredSize(axis) - padding);
    else if (GetTotalFlexibleSize(axis) > 0)
      flexibleMultiplier = surplus / GetTotalFlexibleSize(axis);
  }
  // Below the preferred total, all children move from minimum towards preferred by the same
  // fraction: size 250 between totals of 200 and 300 gives 0.5. Equal totals would divide by zero,
  // so they keep 0, where both sizes add up to the same. Under the minimum total the fraction
  // stays 0 and children overflow.
  float minMaxLerp = 0;
  if (GetTotalMinSize(axis) != GetTotalPreferredSize(axis))
    minMaxLerp = std::clamp(
        (size - GetTotalMinSize(axis)) / (GetTotalPreferredSize(axis) - GetTotalMinSize(axis)), 0.0f, 1.0f);
  for (RectTransform* child : RectChildren()) {
    float min, preferred, flexible;
    GetChildSizes(*child, axis, controlSize, forceExpand, min, preferred, flexible);
    float childSize = Lerp(min, preferred, minMaxLerp) + flexible * flexibleMultiplier;
    if (controlSize) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      const float offsetInCell = (childSize - Along(child->SizeDelta(), axis)) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    // Advances by the slot, not the child's own size, so an uncontrolled child does not shift
    // those after it.
    pos += childSize + _spacing;
  }
}

}  // namespace engine
