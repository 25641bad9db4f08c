/*
 * Forwards the four layout steps to the inherited axis routines, with the same flag on both axes;
 * only the horizontal input step runs the base version first.
 */
#include "engine/ui/VerticalLayoutGroup.h"

namespace engine {

void VerticalLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  CalcAlongAxis(Axis::Horizontal, true);
}
void VerticalLayoutGroup::CalculateLayoutInputVertical() {
  CalcAlongAxis(Axis::Vertical, true);
}
void VerticalLayoutGroup::SetLayoutHorizontal() {
  SetChildrenAlongAxis(Axis::Horizontal, true);
}
void VerticalLayoutGroup::SetLayoutVertical() {
  SetChildrenAlongAxis(Axis::Vertical, true);
}

}  // namespace engine
