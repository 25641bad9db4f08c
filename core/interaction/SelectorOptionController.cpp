/*
 * Shows an option's sprite and text, switching off the object of whichever has no source; an unset
 * Image or Text reference is simply skipped.
 */
#include "core/interaction/SelectorOptionController.h"

#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace brelvin {

void SelectorOptionController::OnValidate() {
  if (engine::Image* image = Image.Get()) {
    image->GetObject().SetActive(SourceSprite.IsValid());
    image->SetSprite(SourceSprite);
  }
  if (engine::Text* text = Text.Get()) {
    text->GetObject().SetActive(SourceText.has_value());
    text->SetText(SourceText.value_or(""));
  }
}

}  // namespace brelvin
