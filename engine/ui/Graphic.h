#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

class PropertyRegistry;

// Base of everything drawn: a colour, a tint (set by the control that owns the graphic, a button's pressed
// look) and whether presses can hit it.
//
// What the renderer may rely on: draw a graphic only when IsActiveAndEnabled(); its colour on screen is
// DrawColor() with the alpha further multiplied by CanvasGroup::EffectiveAlpha. A graphic registers itself
// with its RectTransform (GetGraphic()) when it awakes. There is at most one graphic per object.
class Graphic : public Component {
 public:
  // Adds this type's animatable properties to `registry`.
  static void RegisterProperties(PropertyRegistry& registry);
  Color GetColor() const { return _color; }
  void SetColor(Color color);
  float Alpha() const { return _color.a; }
  void SetAlpha(float alpha);
  Color Tint() const { return _tint; }
  void SetTint(Color tint);
  // Colour times tint, per channel.
  Color DrawColor() const;

  bool RaycastTarget() const { return _raycastTarget; }
  void SetRaycastTarget(bool value) { _raycastTarget = value; }

  // Whether a press at `screen` (pixels) lands on this graphic: inside its rect; subclasses may refine.
  virtual bool Raycast(Vec2 screen) const;

  // For elements drawn smaller than a fingertip: presses are also taken in a box of at least this many
  // pixels on each side, centred on the rect, where nothing else that takes presses is drawn (0: the rect
  // alone). See EventSystem::Raycast for who wins where such boxes meet.
  float MinimumPressSize() const { return _minimumPressSize; }
  void SetMinimumPressSize(float pixels) { _minimumPressSize = pixels > 0 ? pixels : 0; }
  // The rect grown to MinimumPressSize on each side (screen pixels, axis-aligned).
  engine::Rect PressArea() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void MarkDirty();

 private:
  Color _color{1, 1, 1, 1};
  Color _tint{1, 1, 1, 1};
  bool _raycastTarget = true;
  float _minimumPressSize = 0;
};

}  // namespace engine
