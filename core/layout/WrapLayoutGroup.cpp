/*
 * Arranges children in wrapped rows during the horizontal layout step, which settles both axes at
 * once. Flow only computes positions, then PlaceChild applies them and SizeSelf takes the
 * resulting height.
 */
#include "core/layout/WrapLayoutGroup.h"

#include "engine/ui/LayoutPass.h"

#include <algorithm>

namespace brelvin {

// Fixed values that ignore the children; the height that fits the rows is set later by SizeSelf.
void WrapLayoutGroup::CalculateLayoutInputVertical() {
  SetLayoutInputForAxis(100, 100, -1, engine::Axis::Vertical);
}

float WrapLayoutGroup::ParentWidth() const {
  const engine::RectTransform* parent = Rect().ParentRect();
  return parent ? parent->Width() : Rect().Width();
}

// With parent width 100, no padding, spacing 10 and three 40 x 20 children, x is 0, 50, then 0 on
// a second row at y 30; the height is 30 + 20 + 10 = 60.
float WrapLayoutGroup::Flow(std::vector<Placement>& placements, std::vector<RowEnd>& rowEnds) const {
  const engine::RectOffset padding = Padding();
  const float x0 = padding.left;
  const float W = ParentWidth();
  float y = padding.top, x = x0, rowH = 0;
  for (engine::RectTransform* child : RectChildren()) {
    const engine::Vec2 size = child->Size();
    // A child wider than the row still moves to a new row first, then sits at its start.
    if (x + size.x > W - padding.right) {
      // x already includes the gap after the last child, so it is taken off again.
      rowEnds.push_back({y, x - Spacing.x});
      y += rowH + Spacing.y;
      x = x0;
      rowH = 0;
    }
    placements.push_back({child, x, y});
    x += size.x + Spacing.x;
    rowH = std::max(rowH, size.y);
  }
  rowEnds.push_back({y, x - Spacing.x});
  return y + rowH + Spacing.y;
}

void WrapLayoutGroup::PlaceChild(engine::RectTransform& child, float x, float y) {
  child.SetAnchors({0, 1}, {0, 1});
  SetChildAlongAxis(child, engine::Axis::Horizontal, x);
  SetChildAlongAxis(child, engine::Axis::Vertical, y);
}

void WrapLayoutGroup::SizeSelf(float height) {
  const engine::RectOffset padding = Padding();
  SetLayoutSelfSize(engine::Axis::Horizontal, ParentWidth() - padding.Horizontal());
  SetLayoutSelfSize(engine::Axis::Vertical, height);
}

void WrapLayoutGroup::SetLayoutHorizontal() {
  std::vector<Placement> placements;
  std::vector<RowEnd> rowEnds;
  const float height = Flow(placements, rowEnds);
  for (const Placement& p : placements) PlaceChild(*p.child, p.x, p.y);
  SizeSelf(height);
}

void WrapLayoutGroup::ForceLayoutUpdate() {
  engine::LayoutPass::ForceRebuildNow(Rect());
}

}  // namespace brelvin
