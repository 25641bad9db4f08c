#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <vector>

namespace engine {
class Object;
}

namespace brelvin {

class ActionBarController;

// Packs the action bar's shown buttons against the bar's right end (where the menu button is), in their
// order and a spacing apart, so a step that shows fewer buttons leaves no holes between them. Sits on the
// bar's object.
class ActionBarPacking : public engine::Component {
 public:
  // Layout data: the bar's buttons from left to right, their size and the gap between two.
  engine::Ref<ActionBarController> Bar;
  std::vector<engine::Ref<engine::Object>> Buttons;
  engine::Vec2 ButtonSize{48, 48};
  float Spacing = 4;

  // Places the buttons for the bar's present flags.
  void Pack();

 protected:
  void Start() override { Pack(); }
  void LateUpdate(float) override { Pack(); }

 private:
  bool Shown(const engine::Object* button) const;
};

}  // namespace brelvin
