#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Math.h"

namespace engine {

// The surface the UI is laid out on. A root canvas (no canvas above it) covers the screen: it sizes its own
// RectTransform to the screen in canvas units (screen pixels / scale factor), centres it on the screen and
// scales it by the scale factor, so that everything below it is laid out in canvas units and lands in pixels.
// A nested canvas only groups; it reports its root's scale factor and screen.
//
// What the renderer and the platform may rely on:
// - the frame loop (engine::App) calls SetScreenSize on the root canvas whenever the window's pixel size
//   changes (and once at start); the canvas keeps its RectTransform in step at once;
// - ScaleFactor/PixelRect of any canvas are the root's; scene roots without a canvas are drawn in raw pixels.
class Canvas : public Component {
 public:
  bool IsRootCanvas() const;
  // The canvas this one belongs to (itself when it is a root).
  Canvas& RootCanvas();
  const Canvas& RootCanvas() const;

  float ScaleFactor() const;
  void SetScaleFactor(float factor);
  float ReferencePixelsPerUnit() const;
  void SetReferencePixelsPerUnit(float value);

  // The screen area this canvas covers, in pixels (origin bottom left).
  Vec2 ScreenSize() const;
  void SetScreenSize(Vec2 pixels);
  engine::Rect PixelRect() const;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void ApplyToRect();

  float _scaleFactor = 1;
  float _referencePixelsPerUnit = 100;
  Vec2 _screenSize{800, 1422};
};

}  // namespace engine
