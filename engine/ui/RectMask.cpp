#include "engine/ui/RectMask.h"

#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RectMask::Awake() {
  Rect().RegisterRectMask(this);
}
void RectMask::OnEnable() {
  GetScene().MarkDirty();
}
void RectMask::OnDisable() {
  GetScene().MarkDirty();
}
void RectMask::OnDestroy() {
  if (Rect().GetRectMask() == this) Rect().RegisterRectMask(nullptr);
}

}  // namespace engine
