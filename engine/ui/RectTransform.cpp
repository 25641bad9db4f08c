#include "engine/ui/RectTransform.h"

#include "engine/scene/Object.h"
#include "engine/scene/Scene.h"

namespace engine {

void RectTransform::Changed() { GetObject().GetScene().MarkDirty(); }

#define BRELVIN_RECT_SETTER(Name, field, Type) \
  void RectTransform::Name(Type v) {            \
    if (field == v) return;                     \
    field = v;                                  \
    Changed();                                  \
  }
BRELVIN_RECT_SETTER(SetAnchorMin, _anchorMin, Vec2)
BRELVIN_RECT_SETTER(SetAnchorMax, _anchorMax, Vec2)
BRELVIN_RECT_SETTER(SetPivot, _pivot, Vec2)
BRELVIN_RECT_SETTER(SetAnchoredPosition, _anchoredPosition, Vec2)
BRELVIN_RECT_SETTER(SetSizeDelta, _sizeDelta, Vec2)
BRELVIN_RECT_SETTER(SetLocalScale, _localScale, Vec3)
BRELVIN_RECT_SETTER(SetRotation, _rotation, float)
#undef BRELVIN_RECT_SETTER

void RectTransform::SetAnchors(Vec2 min, Vec2 max) {
  SetAnchorMin(min);
  SetAnchorMax(max);
}

}  // namespace engine
