/*
 * Queues a layout rebuild when a value changes on an active element, and whenever the element is
 * enabled or disabled.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/ui/LayoutPass.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutElement::Dirty() {
  if (IsActiveAndEnabled()) LayoutPass::MarkForRebuild(Rect());
}

void LayoutElement::OnEnable() {
  Rect().AddLayoutParticipant(false);
  LayoutPass::MarkForRebuild(Rect());
}

void LayoutElement::OnDisable() {
  Rect().RemoveLayoutParticipant(false);
  // Marks directly, not through Dirty, so the rebuild does not hinge on the active state during
  // this callback.
  LayoutPass::MarkForRebuild(Rect());
}

}  // namespace engine
