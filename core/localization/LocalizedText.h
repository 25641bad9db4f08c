#pragma once

#include "core/localization/LocalizedElement.h"

#include <string>

namespace brelvin {

// The text of the text view on the same object, in the app's language.
class LocalizedText : public LocalizedElement {
 protected:
  void UpdateElement(const std::string& content) override;
};

}  // namespace brelvin
