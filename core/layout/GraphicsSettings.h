#pragma once

#include "engine/scene/Component.h"

#include <string_view>

namespace brelvin {

// Sets the game loop's frame rate when the scene starts. Vertical sync is switched off so that the target
// rate, not the display, paces the loop.
class GraphicsSettings : public engine::Component {
 public:
  int targetFrameRate = 60;

  void SetFramerate(int framerate);
  // Takes a rate typed as text (a settings field, a command line); anything but a decimal 32-bit integer is
  // ignored.
  void SetFramerate(std::string_view framerateStr);

 protected:
  void Start() override;
};

}  // namespace brelvin
