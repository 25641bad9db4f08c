#pragma once

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace brelvin {

// One entry of a string table file.
struct LocalizationItem {
  std::string key;
  std::string value;
};

// The content of a string table file: {"items": [{"key": "...", "value": "..."}, ...]}. Other members are
// ignored, so a table may carry notes for translators.
struct LocalizationData {
  std::vector<LocalizationItem> items;
};

// A string table that cannot be used at all: not JSON, or not shaped like a table.
class LocalizationTableError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// What a table's text holds, in file order (a key listed twice is kept twice: the manager decides).
// An item that is not an object with a string `key` and a string `value` is skipped and named in
// `skipped`, so one bad line costs that line and not the whole language.
// Throws LocalizationTableError when the text is not JSON, nests deeper than any table needs, or has no
// `items` array at its top.
struct LocalizationParseResult {
  LocalizationData data;
  std::vector<std::string> skipped;
};
LocalizationParseResult ParseLocalizationData(std::string_view text);

}  // namespace brelvin
