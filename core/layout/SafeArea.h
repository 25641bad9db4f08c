#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

namespace engine {
class RectTransform;
}

namespace brelvin {

// Confines its panel to the part of the screen that notches, rounded corners and system bars leave free, by
// anchoring it to that area (its offsets stay 0, so it fills the area exactly).
class SafeArea : public engine::Component {
 public:
  engine::Ref<engine::RectTransform> Panel;
  engine::Rect LastSafeArea{0, 0, 0, 0};
  // An area to use instead of the device's, to try layouts; (0, 0, 0, 0) means the device's.
  engine::Rect TestRect{0, 0, 0, 0};

  void Refresh();
  engine::Rect GetSafeArea() const;
  void ApplySafeArea(engine::Rect r);

 protected:
  void Awake() override;
  void Update(float dt) override;
};

}  // namespace brelvin
