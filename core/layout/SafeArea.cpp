#include "core/layout/SafeArea.h"

#include "core/layout/ScreenUtil.h"
#include "engine/AppContext.h"
#include "engine/ui/RectTransform.h"

namespace brelvin {

void SafeArea::Awake() {
  Panel = &Rect();
  Refresh();
}

void SafeArea::Update(float /*dt*/) {
  Refresh();
}

void SafeArea::Refresh() {
  const engine::Rect r = GetSafeArea();
  if (r != LastSafeArea) ApplySafeArea(r);
}

engine::Rect SafeArea::GetSafeArea() const {
  if (TestRect == engine::Rect{0, 0, 0, 0}) return ScreenUtil::SafeArea(Context());
  return TestRect;
}

void SafeArea::ApplySafeArea(engine::Rect r) {
  const engine::Vec2 screen = ScreenUtil::Size(Context());
  // Without a screen there is nothing to divide by; keep the anchors and try again on a later frame.
  if (screen.x <= 0 || screen.y <= 0) return;
  LastSafeArea = r;
  engine::RectTransform* panel = Panel.Get();
  if (!panel) return;
  panel->SetAnchors({r.x / screen.x, r.y / screen.y},
                    {(r.x + r.width) / screen.x, (r.y + r.height) / screen.y});
}

}  // namespace brelvin
