#pragma once

#include "engine/ui/RectTransform.h"

namespace engine {

// Reads the layout sizes of an object: for each value the enabled layout elements on the object with the
// highest priority that give a value (>= 0) win. Objects without layout elements report 0 (and flexible 0).
class LayoutUtility {
 public:
  static float GetMinSize(const RectTransform& rect, Axis axis);
  static float GetPreferredSize(const RectTransform& rect, Axis axis);
  static float GetFlexibleSize(const RectTransform& rect, Axis axis);
  static float GetMinWidth(const RectTransform& rect) { return GetMinSize(rect, Axis::Horizontal); }
  static float GetPreferredWidth(const RectTransform& rect) {
    return GetPreferredSize(rect, Axis::Horizontal);
  }
  static float GetFlexibleWidth(const RectTransform& rect) { return GetFlexibleSize(rect, Axis::Horizontal); }
  static float GetMinHeight(const RectTransform& rect) { return GetMinSize(rect, Axis::Vertical); }
  static float GetPreferredHeight(const RectTransform& rect) {
    return GetPreferredSize(rect, Axis::Vertical);
  }
  static float GetFlexibleHeight(const RectTransform& rect) { return GetFlexibleSize(rect, Axis::Vertical); }
};

}  // namespace engine
