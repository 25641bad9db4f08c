#include "core/layout/CenterWrapLayoutGroup.h"

namespace brelvin {

void CenterWrapLayoutGroup::SetLayoutHorizontal() {
  std::vector<Placement> placements;
  std::vector<RowEnd> rowEnds;
  const float height = Flow(placements, rowEnds);
  const float W = ParentWidth();
  for (const Placement& p : placements) {
    // Rows are known by their vertical position; of two rows at the same height (an empty row without
    // vertical spacing) the later one counts.
    float end = 0;
    for (const RowEnd& r : rowEnds)
      if (r.y == p.y) end = r.end;
    PlaceChild(*p.child, p.x + (W - end) * 0.5f, p.y);
  }
  SizeSelf(height);
}

}  // namespace brelvin
