/*
 * Publishes the mask on its RectTransform and marks the object changed when clipping is switched
 * on or off.
 */
#include "engine/ui/RectMask.h"

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask::Awake() {
  Rect().RegisterRectMask(this);
}
void RectMask::OnEnable() {
  GetScene().MarkChanged(GetObject());
}
void RectMask::OnDisable() {
  GetScene().MarkChanged(GetObject());
}
void RectMask::OnDestroy() {
  // Another mask may have registered since; leave that one in place.
  if (Rect().GetRectMask() == this) Rect().RegisterRectMask(nullptr);
}

}  // namespace engine
