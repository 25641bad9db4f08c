#pragma once

#include "engine/scene/Component.h"

namespace brelvin {

// Keeps the root canvas's scale factor at screen width / reference width, so a layout made for a canvas
// 800 units wide fills any screen. The screen-fitting layer will take this over once it exists.
class ReferenceWidthScaler : public engine::Component {
 public:
  static constexpr float kReferenceWidth = 800;

 protected:
  void Awake() override { Apply(); }
  void Update(float) override { Apply(); }

 private:
  void Apply();
};

}  // namespace brelvin
