#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Image;
}

namespace brelvin {

// A printed tick that the layout sets once: the tick image shows exactly when IsChecked.
class TempCheckController : public engine::Component {
 public:
  // Layout data.
  engine::Ref<engine::Image> CheckImage;
  bool IsChecked = false;

  void Refresh();

 protected:
  void Start() override { Refresh(); }
};

}  // namespace brelvin
