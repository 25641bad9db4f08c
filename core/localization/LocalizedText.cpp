/*
 * Sets the table's text on the text view that shares the object.
 */
#include "core/localization/LocalizedText.h"

#include "engine/log/Log.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"

namespace brelvin {

void LocalizedText::UpdateElement(const std::string& content) {
  engine::Text* text = GetComponent<engine::Text>();
  // UpdateFromManager has already recorded this load as shown, so re-enabling the element alone
  // does not retry.
  if (!text) {
    engine::Log::Warning("LocalizedText-{}: no text view on the object to show \"{}\"", GetObject().Name(),
                         Key());
    return;
  }
  text->SetText(content);
  engine::Log::Debug("LocalizedText-{}: {}", GetObject().Name(), content);
}

}  // namespace brelvin
