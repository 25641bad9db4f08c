#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/ILayoutController.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextAnchor.h"

#include <vector>

namespace engine {

struct RectOffset {
  float left = 0, right = 0, top = 0, bottom = 0;
  float Horizontal() const { return left + right; }
  float Vertical() const { return top + bottom; }
  friend bool operator==(RectOffset, RectOffset) = default;
};

// Base of the components that place the children of their object. Derived groups compute their sizes in
// CalculateLayoutInput* (SetLayoutInputForAxis) and place children in SetLayout* with SetChildAlongAxis.
// The children taken are the active ones that do not ignore layout, in sibling order (RectChildren(), filled
// by CalculateLayoutInputHorizontal).
class LayoutGroup : public Component, public ILayoutElement, public ILayoutGroup {
 public:
  RectOffset Padding() const { return _padding; }
  void SetPadding(RectOffset padding);
  TextAnchor ChildAlignment() const { return _childAlignment; }
  void SetChildAlignment(TextAnchor alignment);

  void CalculateLayoutInputHorizontal() override;
  float MinWidth() const override { return _totalMin.x; }
  float PreferredWidth() const override { return _totalPreferred.x; }
  float FlexibleWidth() const override { return _totalFlexible.x; }
  float MinHeight() const override { return _totalMin.y; }
  float PreferredHeight() const override { return _totalPreferred.y; }
  float FlexibleHeight() const override { return _totalFlexible.y; }

  // Queues this group for the next layout pass.
  void SetDirty();

 protected:
  void OnEnable() override;
  void OnDisable() override;

  const std::vector<RectTransform*>& RectChildren() const { return _rectChildren; }
  float GetTotalMinSize(Axis axis) const;
  float GetTotalPreferredSize(Axis axis) const;
  float GetTotalFlexibleSize(Axis axis) const;
  void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, Axis axis);
  // Where content of `requiredSpaceWithoutPadding` starts along `axis`, after padding and child alignment.
  float GetStartOffset(Axis axis, float requiredSpaceWithoutPadding) const;
  // 0, 0.5 or 1 along the axis, from the child alignment.
  float GetAlignmentOnAxis(Axis axis) const;
  // Anchors the child to the top-left of this rect and puts it `pos` from the left (top) edge, keeping or
  // setting its size along the axis.
  void SetChildAlongAxis(RectTransform& child, Axis axis, float pos);
  void SetChildAlongAxis(RectTransform& child, Axis axis, float pos, float size);
  // Sets the size of the group's own rect along the axis (for groups that size themselves).
  void SetLayoutSelfSize(Axis axis, float size);

  template <typename T>
  void SetProperty(T& field, T value) {
    if (field == value) return;
    field = value;
    SetDirty();
  }

 private:
  RectOffset _padding{};
  TextAnchor _childAlignment = TextAnchor::UpperLeft;
  std::vector<RectTransform*> _rectChildren;
  Vec2 _totalMin{}, _totalPreferred{}, _totalFlexible{};
};

}  // namespace engine
