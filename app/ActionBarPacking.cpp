#include "app/ActionBarPacking.h"

#include "engine/scene/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/flow/ActionBarController.h"

namespace brelvin {

bool ActionBarPacking::Shown(const engine::Object* button) const {
  const ActionBarController* bar = Bar.Get();
  if (!bar || !button) return false;
  if (button == bar->SkipButton.Get()) return bar->IsSkipButtonVisible;
  if (button == bar->UndoButton.Get()) return bar->IsUndoButtonVisible;
  if (button == bar->ValidateButton.Get()) return bar->IsValidateButtonVisible;
  if (button == bar->RestartButton.Get()) return bar->IsRestartButtonVisible;
  // A button the bar does not drive is always there.
  return true;
}

void ActionBarPacking::Pack() {
  std::vector<engine::Object*> shown, hidden;
  for (const auto& ref : Buttons)
    if (engine::Object* button = ref.Get()) (Shown(button) ? shown : hidden).push_back(button);
  const float step = ButtonSize.x + Spacing;
  // The shown ones end at the bar's right end; the ones sliding out of sight stand left of them, nearest
  // first, so none is ever over a shown one, and none takes a press on its way out.
  float x = Rect().Width() - static_cast<float>(shown.size()) * step + Spacing;
  auto place = [](engine::Object* button, float at, bool pressable) {
    auto& rect = button->Rect();
    if (rect.AnchoredPosition().x != at) rect.SetAnchoredPositionX(at);
    if (auto* graphic = rect.GetGraphic(); graphic && graphic->RaycastTarget() != pressable)
      graphic->SetRaycastTarget(pressable);
  };
  for (engine::Object* button : shown) {
    place(button, x, true);
    x += step;
  }
  float left = Rect().Width() - static_cast<float>(shown.size()) * step + Spacing;
  for (auto it = hidden.rbegin(); it != hidden.rend(); ++it) {
    left -= step;
    place(*it, left, false);
  }
}

}  // namespace brelvin
