/*
 * Turns the item's horizontal distance from the view's centre into a weight on every update, and
 * blends its scale and colour by it.
 */
#include "core/interaction/ListSelectorItemController.h"

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace brelvin {

float ListSelectorItemController::CenterWeight() const {
  const engine::RectTransform* parent = Rect().ParentRect();
  const float left = parent ? parent->OffsetMin().x : 0;
  const float x = Rect().AnchoredPosition().x;
  const float d = std::abs(-left - x);
  // With the parent's left offset at -200, x at 230 and a maximum of 100, the distance is 30 and
  // the weight 0.7; scales 0.5 to 1 then give 0.85.
  const float m = MaxDistanceFromCenter;
  // Avoids dividing by zero.
  if (m <= 0) return d == 0 ? 1.0f : 0.0f;
  return std::min((m - std::min(d, m)) / m, 1.0f);
}

void ListSelectorItemController::Update(float /*dt*/) {
  engine::Text* text = Text.Get();
  if (!text) return;
  text->SetText(Content);
  const float w = CenterWeight();
  if (engine::Object* layout = Layout.Get()) {
    const float s = MinScale + (MaxScale - MinScale) * w;
    layout->Rect().SetLocalScale(engine::Vec3{s, s, 0});
  }
  const engine::Color a = ActiveColor, i = InactiveColor;
  text->SetColor(
      {i.r + (a.r - i.r) * w, i.g + (a.g - i.g) * w, i.b + (a.b - i.b) * w, i.a + (a.a - i.a) * w});
}

}  // namespace brelvin
