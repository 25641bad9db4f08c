#pragma once

#include "core/interaction/ControllerBase.h"
#include "engine/resources/Sprite.h"
#include "engine/scene/Ref.h"

#include <cstdint>
#include <optional>
#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace brelvin {

// One option of a selector: its value and how it looks. The option's object also carries a PointerHandler
// (its press) and a CanvasGroup (greyed out when not chosen).
class SelectorOptionController : public ControllerBase<> {
 public:
  std::int32_t Index = 0;
  std::optional<std::string> SourceText;  // an empty text counts as a text
  engine::Sprite SourceSprite;
  engine::Ref<engine::Image> Image;
  engine::Ref<engine::Text> Text;

  // Draws the option from its fields; the selector calls it after changing them.
  void OnValidate();
  void Revalidate() { OnValidate(); }

 protected:
  void Awake() override { OnValidate(); }
};

}  // namespace brelvin
