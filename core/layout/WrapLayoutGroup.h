#pragma once

#include "engine/scene/Math.h"
#include "engine/ui/LayoutGroup.h"

#include <vector>

namespace brelvin {

// A left-aligned flow: children side by side, wrapping to a new row when the next one would pass the
// right padding of the parent's width. Sizes itself to the rows it made.
class WrapLayoutGroup : public engine::LayoutGroup {
 public:
  engine::Vec2 Spacing{0, 0};

  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override;
  void SetLayoutVertical() override {}
  // Lays the object out now instead of at the next layout pass.
  void ForceLayoutUpdate();

 protected:
  struct Placement {
    engine::RectTransform* child;
    float x, y;
  };
  struct RowEnd {
    float y, end;
  };
  // Where the flow puts each child (x from the left, y from the top) and where each row ends (x of its last
  // child's right edge), in row order; returns the group's height.
  float Flow(std::vector<Placement>& placements, std::vector<RowEnd>& rowEnds) const;
  float ParentWidth() const;
  void PlaceChild(engine::RectTransform& child, float x, float y);
  void SizeSelf(float height);
};

}  // namespace brelvin
