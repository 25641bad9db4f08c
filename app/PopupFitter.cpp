/*
 * Computes the popup's size from its title. The width is settled first because the height of the
 * wrapped text depends on it; the height then adds up the paddings, title, gap and button row.
 */
#include "app/PopupFitter.h"

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace brelvin {

void PopupFitter::Fit() {
  engine::RectTransform* box = Box.Get();
  engine::Text* title = Title.Get();
  if (!box || !title || !box->GetObject().ActiveInHierarchy()) return;
  engine::RectTransform* parent = box->ParentRect();
  const float available = parent ? parent->Width() : MaxWidth;
  // A share of the screen, within the least and most widths, and never wider than the screen.
  const float share = std::clamp(available * WidthFraction, MinWidth, std::max(MinWidth, MaxWidth));
  // With the default settings, a parent 300 wide gives a share of 240, raised to 260; one 200 wide
  // also gives 260, cut here to 200.
  const float width = std::max(std::min(share, available), 0.0f);
  const float textWidth = std::max(width - 2 * Padding, 1.0f);
  const float textHeight = title->Measure(title->GetText(), title->FontSize(), title->Bold(), textWidth).y;
  const engine::Vec2 size{width, Padding + textHeight + Gap + ButtonRowHeight + Padding};
  // Written only on a change, since Fit runs every frame.
  if (box->SizeDelta() != size) box->SetSizeDelta(size);
  auto& titleRect = title->GetObject().Rect();
  const engine::Vec2 titleSize{textWidth, textHeight};
  if (titleRect.SizeDelta() != titleSize) {
    titleRect.SetAnchors({0.5f, 1}, {0.5f, 1});
    titleRect.SetPivot({0.5f, 1});
    titleRect.SetAnchoredPosition({0, -Padding});
    titleRect.SetSizeDelta(titleSize);
  }
}

}  // namespace brelvin
