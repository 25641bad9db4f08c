#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/ui/ILayoutController.h"

#include <optional>

namespace brelvin {

// Pushes an element, assumed centred on its position, horizontally back inside the screen by its overflow
// (the right edge first), keeping the margins and, with IgnorePadding, the padding of its own horizontal
// layout group. Runs in the layout pass; disabling it returns the element to its resting position.
class ScreenFitter : public engine::Component, public engine::ILayoutSelfController {
 public:
  float LeftMargin = 0;
  float RightMargin = 0;
  bool IgnorePadding = false;

  // The element's resting world position (layout data).
  engine::Vec2 InitialPosition() const { return _initialPosition; }
  void SetInitialPosition(engine::Vec2 position) { _initialPosition = position; }
  engine::Vec2 ShiftPosition() const { return _shiftPosition; }

  void SetLayoutHorizontal() override { HandleSelfFittingAlongAxis(0); }
  void SetLayoutVertical() override { HandleSelfFittingAlongAxis(1); }
  void SetDirty();
  void ResetPosition();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update(float dt) override;

 private:
  void HandleSelfFittingAlongAxis(int axis);

  std::optional<engine::Vec3> _rootCanvasScale;
  bool _rootCanvasScaleLookedUp = false;
  engine::Vec2 _shiftPosition{0, 0};
  engine::Vec2 _initialPosition{0, 0};
  engine::Vec2 _lastSize{-1, -1};
};

}  // namespace brelvin
