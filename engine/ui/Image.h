#pragma once

#include "engine/resources/Sprite.h"
#include "engine/ui/Graphic.h"

#include <string_view>

namespace engine {

class PropertyRegistry;

// A sprite (or a plain coloured rectangle when it has none) filling the object's rect.
//
// What the renderer may rely on:
// - no valid sprite and HasSprite() false: fill the rect with the draw colour; a sprite that was asked for
// but
//   is missing (SpriteMissing()) draws nothing at all;
// - PreserveAspect: fit the sprite inside the rect keeping its aspect, centred;
// - Type Filled: draw only FillAmount (0..1) of the rect (and of the sprite) from FillOrigin, horizontally.
class Image : public Graphic {
 public:
  // Adds this type's animatable properties to `registry`.
  static void RegisterProperties(PropertyRegistry& registry);
  enum class Type { Simple, Filled };
  enum class FillOrigin { Left, Right };

  const Sprite& GetSprite() const { return _sprite; }
  void SetSprite(Sprite sprite);
  // Loads through Resources ("Sprites/House"); an empty path clears the sprite.
  void SetSprite(std::string_view path);
  // A sprite was set by path but its file is missing.
  bool SpriteMissing() const { return _missing; }

  bool PreserveAspect() const { return _preserveAspect; }
  void SetPreserveAspect(bool value);
  Type GetType() const { return _type; }
  void SetType(Type type);
  float FillAmount() const { return _fillAmount; }
  void SetFillAmount(float amount);
  FillOrigin GetFillOrigin() const { return _fillOrigin; }
  void SetFillOrigin(FillOrigin origin);

 private:
  Sprite _sprite;
  bool _missing = false;
  bool _preserveAspect = false;
  Type _type = Type::Simple;
  float _fillAmount = 1;
  FillOrigin _fillOrigin = FillOrigin::Left;
};

}  // namespace engine
