#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"
#include "engine/scene/Ref.h"
#include "game/flow/HouseNumber.h"

#include <string>

namespace engine {
class Image;
class Object;
class Text;
}  // namespace engine

namespace brelvin {

// One entry of the number rail: its number, its bis mark and its penalty-free badge, drawn larger and in the
// active colour the nearer it is to the centre of the strip.
class RailItemController : public engine::Component {
 public:
  // Layout data.
  engine::Ref<engine::Object> Layout;  // the part that is scaled
  engine::Ref<engine::Text> RailText;
  engine::Ref<engine::Text> BisText;
  engine::Ref<engine::Image> PenaltyFreeImage;
  engine::Color ActiveColor{0.122f, 0.310f, 0.820f, 1};
  engine::Color InactiveColor{0.137f, 0.188f, 0.290f, 0.45f};
  std::string Content = "10";
  float MaxScale = 1;
  float MinScale = 0.7f;
  float MaxDistanceFromCenter = 20;
  bool ShowBis = false;
  bool ShowPenaltyFree = false;
  HouseNumber Value{10, false, false};

  // The entry's distance from the centre of the strip, in the content's units.
  float DistanceFromCenter() const;
  // 1 at the centre, falling linearly to 0 at MaxDistanceFromCenter and beyond.
  float CenterWeight() const;
  // Draws the entry as it stands now; Update does it every frame.
  void Draw();

 protected:
  void Update(float dt) override;
};

}  // namespace brelvin
