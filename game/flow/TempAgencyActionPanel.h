#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Button;
}

namespace brelvin {

// The temp agency's panel: beside validate and cancel, a plus and a minus that shift the number written.
class TempAgencyActionPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> PlusButton;
  engine::Ref<engine::Button> MinusButton;
};

}  // namespace brelvin
