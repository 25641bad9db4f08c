#pragma once

#include "engine/rx/Subscription.h"
#include "engine/scene/Component.h"

namespace engine {
class Object;
}

namespace brelvin {

// Reports the pointer releases that no element reports itself (a release over the background, a finger
// lifted after a drag took the press over) to the global pointer-up stream, with an absent event. It hears
// them from the app's event system, which sends one notice per release: together with the elements that
// report their own release (a selectable item, a pointer handler asked to), every release reaches the
// stream exactly once.
class PointerUpGlobalHandler : public engine::Component {
 public:
  // Whether `pressed` (the object that took a press) reports its own release to the global stream.
  static bool ReportsItsRelease(const engine::Object& pressed);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::rx::Subscription _releases;
};

}  // namespace brelvin
