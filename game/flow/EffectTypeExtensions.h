#pragma once

#include "engine/resources/Sprite.h"
#include "game/flow/EffectType.h"

#include <string_view>

namespace engine {
class Resources;
}

namespace brelvin {

struct EffectTypeExtensions {
  // "Sprites/surveyor" and its five siblings; "" for a value that is no effect.
  static std::string_view SpritePath(EffectType effect);
  // The effect's picture from `resources`; an empty sprite for a value that is no effect.
  static engine::Sprite GetSprite(engine::Resources& resources, EffectType effect);
  // "Surveyor", ... for the log and for test messages; "?" for a value that is no effect.
  static std::string_view Name(EffectType effect);
};

}  // namespace brelvin
