/*
 * Computes a canvas scale from the screen's pixel size, on enabling and at every update. The two
 * setters remember the last value and leave the canvas alone when it repeats; disabling goes back
 * to 1 and 100, the values they start from.
 */
#include "core/layout/FitCanvasScaler.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

#include <algorithm>

namespace brelvin {

void FitCanvasScaler::OnEnable() {
  m_Canvas = GetComponent<engine::Canvas>();
  Handle();
}

void FitCanvasScaler::Update(float /*dt*/) {
  Handle();
}

void FitCanvasScaler::OnDisable() {
  SetScaleFactor(1);
  SetReferencePixelsPerUnit(100);
}

void FitCanvasScaler::Handle() {
  engine::Canvas* canvas = m_Canvas.Get();
  if (!canvas || !canvas->IsRootCanvas()) return;
  const engine::Rect pixels = canvas->PixelRect();
  const float w = pixels.width, h = pixels.height;
  if (w <= 0 || h <= 0) return;  // no screen yet: nothing sensible to scale to
  // With the default settings, 800x800 gives 1. 1600x800 also gives 1, since the doubled width is
  // halved by the ratio term; 800x1600 stays at 1 because that term is capped.
  const float scale = (w / m_ReferenceWidth) * m_ScaleFactor * std::min(m_TargetRatio / (w / h), 1.0f);
  SetScaleFactor(scale);
  SetReferencePixelsPerUnit(m_ReferencePixelsPerUnit);
}

void FitCanvasScaler::SetScaleFactor(float scaleFactor) {
  if (scaleFactor == m_PrevScaleFactor) return;
  if (engine::Canvas* canvas = m_Canvas.Get()) canvas->SetScaleFactor(scaleFactor);
  m_PrevScaleFactor = scaleFactor;
}

void FitCanvasScaler::SetReferencePixelsPerUnit(float referencePixelsPerUnit) {
  if (referencePixelsPerUnit == m_PrevReferencePixelsPerUnit) return;
  if (engine::Canvas* canvas = m_Canvas.Get()) canvas->SetReferencePixelsPerUnit(referencePixelsPerUnit);
  m_PrevReferencePixelsPerUnit = referencePixelsPerUnit;
}

}  // namespace brelvin
