#pragma once

namespace engine {
class RectTransform;
}

namespace brelvin {

// Where the selection frame goes on an element, and the anchor next to which its panels open.
class ISelectablePositions {
 public:
  virtual ~ISelectablePositions() = default;
  virtual engine::RectTransform* SelectionIndicatorRect() const = 0;
  virtual engine::RectTransform* SelectionPanelRect() const = 0;
};

}  // namespace brelvin
