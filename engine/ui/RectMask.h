#pragma once

#include "engine/scene/Component.h"

namespace engine {

// Clips the subtree below its object to its rect: nothing is drawn outside it and nothing outside it can be
// pressed. A scroller's viewport carries one.
//
// What the renderer may rely on: an enabled RectMask (RectTransform::GetRectMask()) clips every descendant to
// the world rect of its object, intersected with the masks above it.
class RectMask : public Component {
 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
};

}  // namespace engine
