#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children in a grid of equal cells, filled row by row from the top left. The number of columns is fixed
// (FixedColumnCount) or as many as fit the width (Flexible).
class GridLayoutGroup : public LayoutGroup {
 public:
  enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

  Vec2 CellSize() const { return _cellSize; }
  void SetCellSize(Vec2 size) { SetProperty(_cellSize, size); }
  Vec2 Spacing() const { return _spacing; }
  void SetSpacing(Vec2 spacing) { SetProperty(_spacing, spacing); }
  Constraint GetConstraint() const { return _constraint; }
  void SetConstraint(Constraint c) { SetProperty(_constraint, c); }
  int ConstraintCount() const { return _constraintCount; }
  void SetConstraintCount(int n) { SetProperty(_constraintCount, n < 1 ? 1 : n); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(Axis::Horizontal); }
  void SetLayoutVertical() override { SetCellsAlongAxis(Axis::Vertical); }

 private:
  void SetCellsAlongAxis(Axis axis);
  int ColumnCount() const;

  Vec2 _cellSize{100, 100};
  Vec2 _spacing{};
  Constraint _constraint = Constraint::Flexible;
  int _constraintCount = 2;
};

}  // namespace engine
