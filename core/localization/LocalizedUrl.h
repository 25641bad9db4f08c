#pragma once

#include "core/localization/LocalizedElement.h"

#include <string>

namespace brelvin {

// The address of the link on the same object, in the app's language (a help page in French or English).
class LocalizedUrl : public LocalizedElement {
 protected:
  void UpdateElement(const std::string& content) override;
};

}  // namespace brelvin
