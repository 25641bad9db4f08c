#pragma once

#include "engine/ui/LayoutGroup.h"

namespace engine {

// Children side by side along one axis, with spacing. ControlChild* lets the group set the children's sizes
// (from their layout sizes, shared out by flexible size); ForceExpand* gives every child at least a flexible
// size of 1 so that they fill the space; without ControlChild* a child keeps its own size.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float Spacing() const { return _spacing; }
  void SetSpacing(float spacing) { SetProperty(_spacing, spacing); }
  bool ChildForceExpandWidth() const { return _forceExpandWidth; }
  void SetChildForceExpandWidth(bool v) { SetProperty(_forceExpandWidth, v); }
  bool ChildForceExpandHeight() const { return _forceExpandHeight; }
  void SetChildForceExpandHeight(bool v) { SetProperty(_forceExpandHeight, v); }
  bool ChildControlWidth() const { return _controlWidth; }
  void SetChildControlWidth(bool v) { SetProperty(_controlWidth, v); }
  bool ChildControlHeight() const { return _controlHeight; }
  void SetChildControlHeight(bool v) { SetProperty(_controlHeight, v); }

 protected:
  void CalcAlongAxis(Axis axis, bool isVertical);
  void SetChildrenAlongAxis(Axis axis, bool isVertical);

 private:
  void GetChildSizes(const RectTransform& child, Axis axis, bool controlSize, bool forceExpand, float& min,
                     float& preferred, float& flexible) const;

  float _spacing = 0;
  bool _forceExpandWidth = true;
  bool _forceExpandHeight = true;
  bool _controlWidth = false;
  bool _controlHeight = false;
};

}  // namespace engine
