/*
 * Applies the width-based scale to a root canvas, writing it only when it changes; a screen 1200
 * pixels wide gives 1.5.
 */
#include "app/ReferenceWidthScaler.h"

#include "engine/scene/Object.h"
#include "engine/ui/Canvas.h"

namespace brelvin {

void ReferenceWidthScaler::Apply() {
  auto* canvas = GetComponent<engine::Canvas>();
  if (!canvas || !canvas->IsRootCanvas()) return;
  const float width = canvas->ScreenSize().x;
  if (width <= 0) return;
  const float factor = width / kReferenceWidth;
  if (canvas->ScaleFactor() != factor) canvas->SetScaleFactor(factor);
}

}  // namespace brelvin
