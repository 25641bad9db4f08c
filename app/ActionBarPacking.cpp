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
  // Read without bringing the bar's rectangle up to date, which every frame would otherwise pay for: the
  // screen's layout places the bar between point anchors, where the size is the size delta.
  const engine::RectTransform& bar = Rect();
  const float width = bar.AnchorMin() == bar.AnchorMax() ? bar.SizeDelta().x : bar.Width();
  int shown = 0;
  for (const auto& ref : Buttons)
    if (Shown(ref.Get())) ++shown;
  const float step = ButtonSize.x + Spacing;
  // The shown ones end at the bar's right end; the ones sliding out of sight stand left of them, nearest
  // first, so none is ever over a shown one, and none takes a press on its way out. Runs every frame without
  // allocating: the bar is small.
  const float first = width - static_cast<float>(shown) * step + Spacing;
  auto place = [](engine::Object& button, float at, bool pressable) {
    auto& rect = button.Rect();
    if (rect.AnchoredPosition().x != at) rect.SetAnchoredPositionX(at);
    if (auto* graphic = rect.GetGraphic(); graphic && graphic->RaycastTarget() != pressable)
      graphic->SetRaycastTarget(pressable);
  };
  float x = first;
  for (const auto& ref : Buttons)
    if (engine::Object* button = ref.Get(); button && Shown(button)) {
      place(*button, x, true);
      x += step;
    }
  float left = first;
  for (auto it = Buttons.rbegin(); it != Buttons.rend(); ++it)
    if (engine::Object* button = it->Get(); button && !Shown(button)) {
      left -= step;
      place(*button, left, false);
    }
}

}  // namespace brelvin
