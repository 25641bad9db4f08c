#pragma once

#include "engine/scene/Component.h"

namespace brelvin {

// Reports every pointer release of the frame to the global pointer-up stream, also those that no element
// took (a release over the background, a finger lifted among several).
class PointerUpGlobalHandler : public engine::Component {
 protected:
  void Update(float dt) override;

 private:
  int _touchCount = 0;
};

}  // namespace brelvin
