#include "core/interaction/HelpController.h"

#include "engine/platform/Platform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <string>

namespace brelvin {

engine::Vec2 HelpController::ParentSize() const {
  const engine::RectTransform* parent = Rect().ParentRect();
  return parent ? parent->Size() : engine::Vec2{0, 0};
}

engine::Vec2 HelpController::GetOpenedSize() const {
  const engine::Vec2 p = ParentSize();
  return {p.x * 0.8f, p.y * 0.7f};
}

// Positioned from the parent's top left corner, the panel is centred in the parent.
engine::Vec2 HelpController::GetOpenedPosition() const {
  const engine::Vec2 p = ParentSize();
  const engine::Vec2 s = GetOpenedSize();
  return {p.x * 0.5f - s.x * 0.5f, -(p.y * 0.5f - s.y * 0.5f)};
}

void HelpController::BeforeOpen() {
  OpenableControllerBase<ModelBase>::BeforeOpen();
  // The content fits inside the panel's border before the panel grows.
  const engine::Vec2 s = GetOpenedSize();
  if (engine::RectTransform* content = ContentRect.Get()) content->SetSizeDelta({s.x - 14, s.y - 27});
}

void HelpController::Refresh(bool /*setup*/) {
  if (engine::Text* text = VersionText.Get()) text->SetText("v" + std::string(engine::Platform::Version()));
}

}  // namespace brelvin
