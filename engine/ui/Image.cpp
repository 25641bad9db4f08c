/*
 * Setters for what an image draws: each returns early when nothing would change, otherwise stores
 * the value and calls MarkDirty. RegisterProperties hands the fill amount to animation through the
 * same setter, so an animated value is clamped and compared like any other.
 */
#include "engine/ui/Image.h"

#include "engine/AppContext.h"
#include "engine/anim/PropertyRegistry.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace engine {

void Image::SetSprite(Sprite sprite) {
  // The flag belongs in the test: after a failed load, setting an equal sprite must still clear
  // _missing, or the image would go on drawing nothing.
  if (_sprite == sprite && !_missing) return;
  _sprite = std::move(sprite);
  _missing = false;
  MarkDirty();
}

void Image::SetSprite(std::string_view path) {
  if (path.empty()) {
    SetSprite(Sprite{});
    return;
  }
  Sprite sprite = Context().Resources().LoadSprite(path);
  const bool missing = !sprite.IsValid();
  if (_sprite == sprite && _missing == missing) return;
  _sprite = std::move(sprite);
  _missing = missing;
  MarkDirty();
}

void Image::SetPreserveAspect(bool value) {
  if (_preserveAspect == value) return;
  _preserveAspect = value;
  MarkDirty();
}

void Image::SetType(Type type) {
  if (_type == type) return;
  _type = type;
  MarkDirty();
}

void Image::SetFillAmount(float amount) {
  // Clamped before the comparison, so at 1 a write of 1.7 becomes 1 and marks nothing.
  amount = std::clamp(amount, 0.0f, 1.0f);
  if (_fillAmount == amount) return;
  _fillAmount = amount;
  MarkDirty();
}

void Image::SetFillOrigin(FillOrigin origin) {
  if (_fillOrigin == origin) return;
  _fillOrigin = origin;
  MarkDirty();
}

void Image::RegisterProperties(PropertyRegistry& registry) {
  registry.For<Image>("Image", "engine::Image")
      .Color()
      .Float("FillAmount", &Image::FillAmount, &Image::SetFillAmount);
}

}  // namespace engine
