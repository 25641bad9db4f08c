/*
 * Holds the colours and press box that drawn elements share. The colour and tint setters return
 * early on an equal value and otherwise report the object to its scene through MarkDirty, as
 * enabling and disabling do.
 */
#include "engine/ui/Graphic.h"

#include "engine/anim/PropertyRegistry.h"
#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

void Graphic::MarkDirty() {
  GetScene().MarkChanged(GetObject());
}

void Graphic::SetColor(Color color) {
  if (_color == color) return;
  _color = color;
  MarkDirty();
}

void Graphic::SetAlpha(float alpha) {
  Color c = _color;
  c.a = alpha;
  SetColor(c);
}

void Graphic::SetTint(Color tint) {
  if (_tint == tint) return;
  _tint = tint;
  MarkDirty();
}

Color Graphic::DrawColor() const {
  return {_color.r * _tint.r, _color.g * _tint.g, _color.b * _tint.b, _color.a * _tint.a};
}

bool Graphic::Raycast(Vec2 screen) const {
  return Rect().ContainsScreenPoint(screen);
}

// Each side grows separately about the centre: a 20 by 60 rect with a minimum of 44 becomes 44 by
// 60, its left edge 12 pixels further left.
engine::Rect Graphic::PressArea() const {
  const engine::Rect r = Rect().WorldRect();
  if (_minimumPressSize <= 0) return r;
  const float w = std::max(r.width, _minimumPressSize);
  const float h = std::max(r.height, _minimumPressSize);
  const Vec2 c = r.center();
  return {c.x - w / 2, c.y - h / 2, w, h};
}

void Graphic::Awake() {
  Rect().RegisterGraphic(this);
}
void Graphic::OnEnable() {
  MarkDirty();
}
void Graphic::OnDisable() {
  MarkDirty();
}
void Graphic::OnDestroy() {
  // Clears the slot only while it still holds this graphic, so another one registered since stays.
  if (Rect().GetGraphic() == this) Rect().RegisterGraphic(nullptr);
}

void Graphic::RegisterProperties(PropertyRegistry& registry) {
  registry.For<Graphic>("Graphic", "engine::Graphic").Color();
}

}  // namespace engine
