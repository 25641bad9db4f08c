/*
 * Keeps a root canvas's rect matched to the screen and lets nested canvases answer with the root's
 * values. Getters and setters first climb to the topmost canvas, so a call on a nested one reads
 * or changes the root's fields. A new scale or screen size goes straight into ApplyToRect. The
 * climbs find canvases through their registration on each object's rect, made in Awake and
 * withdrawn in OnDestroy.
 */
#include "engine/ui/Canvas.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

bool Canvas::IsRootCanvas() const {
  // A canvas being destroyed is skipped, but a disabled one still counts.
  for (const Object* o = GetObject().Parent(); o; o = o->Parent())
    if (Canvas* c = o->Rect().GetCanvas(); c && !c->IsDestroying()) return false;
  return true;
}

Canvas& Canvas::RootCanvas() {
  Canvas* root = this;
  // The walk goes on after a match, so the outermost canvas wins, not the nearest.
  for (Object* o = GetObject().Parent(); o; o = o->Parent())
    if (Canvas* c = o->Rect().GetCanvas(); c && !c->IsDestroying()) root = c;
  return *root;
}

const Canvas& Canvas::RootCanvas() const {
  return const_cast<Canvas*>(this)->RootCanvas();
}

float Canvas::ScaleFactor() const {
  return RootCanvas()._scaleFactor;
}

void Canvas::SetScaleFactor(float factor) {
  if (factor <= 0) return;  // a zero scale would collapse the UI and make every inverse degenerate
  Canvas& root = RootCanvas();
  if (root._scaleFactor == factor) return;
  root._scaleFactor = factor;
  root.ApplyToRect();
}

float Canvas::ReferencePixelsPerUnit() const {
  return RootCanvas()._referencePixelsPerUnit;
}

void Canvas::SetReferencePixelsPerUnit(float value) {
  RootCanvas()._referencePixelsPerUnit = value;
}

Vec2 Canvas::ScreenSize() const {
  return RootCanvas()._screenSize;
}

void Canvas::SetScreenSize(Vec2 pixels) {
  Canvas& root = RootCanvas();
  if (root._screenSize == pixels) return;
  root._screenSize = pixels;
  root.ApplyToRect();
}

engine::Rect Canvas::PixelRect() const {
  const Vec2 size = ScreenSize();
  return {0, 0, size.x, size.y};
}

void Canvas::ApplyToRect() {
  if (!IsRootCanvas()) return;
  // Centred on the screen, sized in canvas units and scaled to pixels: the children then land in pixels.
  RectTransform& rect = Rect();
  // For an 800 x 1422 screen at scale factor 2, the rect is 400 x 711 units, centred on pixel
  // (400, 711).
  rect.SetAnchors({0, 0}, {0, 0});
  rect.SetPivot({0.5f, 0.5f});
  rect.SetRotation(0);
  rect.SetLocalScale(Vec3{_scaleFactor, _scaleFactor, 1});
  rect.SetAnchoredPosition(_screenSize * 0.5f);
  rect.SetSizeDelta({_screenSize.x / _scaleFactor, _screenSize.y / _scaleFactor});
}

void Canvas::Awake() {
  Rect().RegisterCanvas(this);
}

void Canvas::OnEnable() {
  ApplyToRect();
}

void Canvas::OnDestroy() {
  // Another canvas may hold the slot by now; its registration must stay.
  if (Rect().GetCanvas() == this) Rect().RegisterCanvas(nullptr);
}

}  // namespace engine
