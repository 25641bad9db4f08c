/*
 * Places children in equal cells, index by index along each row. The input methods turn a column
 * or row count into a wanted size per axis, and SetCellsAlongAxis later positions the children one
 * axis at a time. ColumnCount links the two: in Flexible mode it reads the rect's current width,
 * so the width has to be settled before the vertical methods run.
 */
#include "engine/ui/GridLayoutGroup.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Rounds up for a count of zero or more: 7 over 3 gives 3. A divisor of zero or less returns `a`
// instead of dividing.
int CeilDiv(int a, int b) {
  return b <= 0 ? a : (a + b - 1) / b;
}
}  // namespace

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(RectChildren().size());
  int minColumns, preferredColumns;
  if (_constraint == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = _constraintCount;
  } else if (_constraint == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, _constraintCount);
  } else {
    // Flexible can shrink to one column but prefers a roughly square grid: 10 children ask for 4
    // columns.
    minColumns = 1;
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(count))));
  }
  const float pad = Padding().Horizontal();
  SetLayoutInputForAxis(pad + (_cellSize.x + _spacing.x) * static_cast<float>(minColumns) - _spacing.x,
                        pad + (_cellSize.x + _spacing.x) * static_cast<float>(preferredColumns) - _spacing.x,
                        -1, Axis::Horizontal);
}

int GridLayoutGroup::ColumnCount() const {
  const int count = static_cast<int>(RectChildren().size());
  switch (_constraint) {
    case Constraint::FixedColumnCount:
      return _constraintCount;
    case Constraint::FixedRowCount:
      return std::max(1, CeilDiv(count, _constraintCount));
    case Constraint::Flexible:
      break;
  }
  // The last column has no gap after it, so one spacing is added to the room before dividing:
  // width 320 without padding, cells of 100 and spacing 10 give 330 / 110, 3 columns. The 0.001
  // keeps float rounding from losing a column that fits exactly.
  const float step = _cellSize.x + _spacing.x;
  if (step <= 0) return std::max(1, count);
  const float width = Rect().Width();
  return std::max(
      1, static_cast<int>(std::floor((width - Padding().Horizontal() + _spacing.x + 0.001f) / step)));
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(RectChildren().size());
  const int rows =
      _constraint == Constraint::FixedRowCount ? _constraintCount : CeilDiv(count, ColumnCount());
  const float space =
      Padding().Vertical() + (_cellSize.y + _spacing.y) * static_cast<float>(rows) - _spacing.y;
  SetLayoutInputForAxis(space, space, -1, Axis::Vertical);
}

void GridLayoutGroup::SetCellsAlongAxis(Axis axis) {
  const auto& children = RectChildren();
  const int count = static_cast<int>(children.size());
  // Also keeps the clamp below valid, whose upper bound must not be under 1.
  if (count == 0) return;
  // Columns beyond the child count are dropped, so two children in a five-column grid are aligned
  // as a block two cells wide.
  const int columns = std::clamp(ColumnCount(), 1, count);
  const int rows = CeilDiv(count, columns);
  for (int i = 0; i < count; ++i) {
    if (axis == Axis::Horizontal) {
      const float required =
          static_cast<float>(columns) * _cellSize.x + static_cast<float>(columns - 1) * _spacing.x;
      const float x = GetStartOffset(Axis::Horizontal, required) +
                      (_cellSize.x + _spacing.x) * static_cast<float>(i % columns);
      SetChildAlongAxis(*children[i], Axis::Horizontal, x, _cellSize.x);
    } else {
      const float required =
          static_cast<float>(rows) * _cellSize.y + static_cast<float>(rows - 1) * _spacing.y;
      const float y = GetStartOffset(Axis::Vertical, required) +
                      (_cellSize.y + _spacing.y) * static_cast<float>(i / columns);
      SetChildAlongAxis(*children[i], Axis::Vertical, y, _cellSize.y);
    }
  }
}

}  // namespace engine
