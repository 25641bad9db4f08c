#include "game/flow/RailItemController.h"

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace brelvin {

namespace {
engine::Color Mix(engine::Color from, engine::Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}
}  // namespace

// The strip's content has its left edge at the middle of the view, so an entry's distance from the middle is
// its own position plus the content's offset.
float RailItemController::DistanceFromCenter() const {
  const engine::RectTransform* content = Rect().ParentRect();
  const float left = content ? content->OffsetMin().x : 0;
  return std::abs(-left - Rect().AnchoredPosition().x);
}

float RailItemController::CenterWeight() const {
  const float d = DistanceFromCenter();
  const float m = MaxDistanceFromCenter;
  if (m <= 0) return d == 0 ? 1.0f : 0.0f;
  return std::min((m - std::min(d, m)) / m, 1.0f);
}

void RailItemController::Draw() {
  engine::Text* text = RailText.Get();
  if (!text) return;
  engine::Text* bis = BisText.Get();
  if (bis) bis->SetEnabled(ShowBis);
  text->SetText(Content);
  const float t = CenterWeight();
  if (engine::Object* layout = Layout.Get()) {
    const float s = MinScale + (MaxScale - MinScale) * t;
    layout->Rect().SetLocalScale(engine::Vec3{s, s, 0});
  }
  const engine::Color colour = Mix(InactiveColor, ActiveColor, t);
  text->SetColor(colour);
  if (bis) bis->SetColor(colour);
  if (engine::Image* badge = PenaltyFreeImage.Get()) badge->SetEnabled(ShowPenaltyFree);
}

void RailItemController::Update(float /*dt*/) {
  Draw();
}

}  // namespace brelvin
