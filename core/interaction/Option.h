#pragma once

#include "engine/resources/Sprite.h"

#include <optional>
#include <string>

namespace brelvin {

// One choice of a selector: a text, a picture, or both.
struct Option {
  std::optional<std::string> Text;
  engine::Sprite Sprite;
};

}  // namespace brelvin
