/*
 * Answers size queries by scanning an object's components on each call; nothing is cached here.
 * The public getters choose the axis and hand a small accessor to LayoutProperty, which decides
 * which element's value wins.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/scene/Object.h"
#include "engine/ui/ILayoutElement.h"

#include <algorithm>
#include <climits>

namespace engine {

namespace {
template <typename Getter>
float LayoutProperty(const RectTransform& rect, Getter get, float defaultValue) {
  // The default stands when no element qualifies.
  float value = defaultValue;
  int maxPriority = INT_MIN;
  for (const auto& c : rect.GetObject().Components()) {
    const auto* e = dynamic_cast<const ILayoutElement*>(c.get());
    if (!e || !c->IsActiveAndEnabled()) continue;
    const int priority = e->LayoutPriority();
    // A lower priority cannot win, but only an element that gave a usable value raises the bar.
    // With 50 at priority 1 and 80 at priority 0 the result is 50; if the first gives -1, it is
    // 80.
    if (priority < maxPriority) continue;
    const float v = get(*e);
    if (v < 0) continue;
    if (priority > maxPriority) {
      value = v;
      maxPriority = priority;
    } else if (v > value) {
      // At equal priority the larger value wins.
      value = v;
    }
  }
  return value;
}
}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, Axis axis) {
  if (axis == Axis::Horizontal)
    return LayoutProperty(
        rect, [](const ILayoutElement& e) { return e.MinWidth(); }, 0);
  return LayoutProperty(
      rect, [](const ILayoutElement& e) { return e.MinHeight(); }, 0);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, Axis axis) {
  const float preferred = axis == Axis::Horizontal
                              ? LayoutProperty(
                                    rect, [](const ILayoutElement& e) { return e.PreferredWidth(); }, 0)
                              : LayoutProperty(
                                    rect, [](const ILayoutElement& e) { return e.PreferredHeight(); }, 0);
  // Preferred never falls below the minimum: minimum 120 and preferred 80 give 120.
  return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, Axis axis) {
  if (axis == Axis::Horizontal)
    return LayoutProperty(
        rect, [](const ILayoutElement& e) { return e.FlexibleWidth(); }, 0);
  return LayoutProperty(
      rect, [](const ILayoutElement& e) { return e.FlexibleHeight(); }, 0);
}

}  // namespace engine
