/*
 * Arranges children in a row: passing false for isVertical makes the shared routines add sizes up
 * horizontally and take the largest vertically.
 */
#include "engine/ui/HorizontalLayoutGroup.h"

namespace engine {

void HorizontalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(Axis::Horizontal, false);
}
void HorizontalLayoutGroup::CalculateLayoutInputVertical() {
  CalcAlongAxis(Axis::Vertical, false);
}
void HorizontalLayoutGroup::SetLayoutHorizontal() {
  SetChildrenAlongAxis(Axis::Horizontal, false);
}
void HorizontalLayoutGroup::SetLayoutVertical() {
  SetChildrenAlongAxis(Axis::Vertical, false);
}

}  // namespace engine
