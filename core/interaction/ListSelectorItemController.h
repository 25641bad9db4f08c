#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"

#include <string>

namespace engine {
class Object;
class Text;
}  // namespace engine

namespace brelvin {

// One number of a list selector, drawn larger and in the active colour the nearer it is to the centre of
// the view.
class ListSelectorItemController : public engine::Component {
 public:
  engine::Ref<engine::Object> Layout;  // the part that is scaled
  engine::Ref<engine::Text> Text;
  engine::Color ActiveColor{0.11f, 0.16f, 0.27f, 1};
  engine::Color InactiveColor{0.11f, 0.16f, 0.27f, 0.35f};
  std::string Content = "10";
  float MaxScale = 1;
  float MinScale = 0.5f;
  float MaxDistanceFromCenter = 100;

  // 1 at the centre of the view, falling linearly to 0 at MaxDistanceFromCenter and beyond.
  float CenterWeight() const;

 protected:
  void Update(float dt) override;
};

}  // namespace brelvin
