#pragma once

#include "engine/scene/Math.h"
#include "engine/ui/RectTransform.h"

namespace brelvin {

// A rectangle laid out against its parent: anchors and the offsets of its corners.
struct LayoutArea {
  engine::Vec2 AnchorMin{0, 0};
  engine::Vec2 AnchorMax{1, 1};
  engine::Vec2 OffsetMin{0, 0};
  engine::Vec2 OffsetMax{0, 0};

  void ApplyTo(engine::RectTransform& rect) const {
    rect.SetAnchors(AnchorMin, AnchorMax);
    rect.SetOffsetMin(OffsetMin);
    rect.SetOffsetMax(OffsetMax);
  }
};

}  // namespace brelvin
