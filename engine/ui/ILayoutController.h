#pragma once

namespace engine {

// Something the layout pass asks to place rects, top-down, horizontal axis first, then vertical.
// A component implementing it (or ILayoutElement) counts itself on its RectTransform with
// AddLayoutParticipant(isGroup) in OnEnable and RemoveLayoutParticipant in OnDisable, and calls
// LayoutPass::MarkForRebuild(Rect()) when its settings change: that is how size changes of its rect, and of
// a group's children, reach the pass. LayoutGroup, LayoutElement, ContentSizeFitter and Text do it already;
// classes derived from them call the base OnEnable/OnDisable.
class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller that places the children of its object (layout groups).
class ILayoutGroup : public ILayoutController {};

// A controller that sizes or places its own object (content size fitter, screen fitter); on one object the
// self-controllers run before the groups.
class ILayoutSelfController : public ILayoutController {};

}  // namespace engine
