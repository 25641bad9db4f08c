#pragma once

#include "core/localization/LocalizedElement.h"

#include <optional>
#include <string>

namespace brelvin {

// A text that code reads rather than shows (the share request's texts, a popup's loading line): absent
// until the table has given it.
class LocalizedString : public LocalizedElement {
 public:
  const std::optional<std::string>& Value() const { return _value; }
  void SetValue(std::optional<std::string> value) { _value = std::move(value); }

 protected:
  void UpdateElement(const std::string& content) override { _value = content; }

 private:
  std::optional<std::string> _value;
};

}  // namespace brelvin
