#include "core/localization/LocalizationData.h"

#include "core/layout/JsonParse.h"

#include <fmt/core.h>
#include <nlohmann/json.hpp>

namespace brelvin {

namespace {

// A table is three levels deep. The check runs before the parser so a hostile file cannot make anything
// build, copy or print a deep tree.
constexpr int kMaxDepth = 16;

bool NestsTooDeep(std::string_view text) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        inString = false;
      continue;
    }
    switch (c) {
      case '"':
        inString = true;
        break;
      case '[':
      case '{':
        if (++depth > kMaxDepth) return true;
        break;
      case ']':
      case '}':
        --depth;
        break;
      default:
        break;
    }
  }
  return false;
}

}  // namespace

LocalizationParseResult ParseLocalizationData(std::string_view text) {
  if (NestsTooDeep(text))
    throw LocalizationTableError(fmt::format("nested deeper than {} levels", kMaxDepth));

  nlohmann::json root;
  try {
    root = ParseJson(text);
  } catch (const nlohmann::json::exception& e) {
    // Syntax errors and numbers too large for a double alike. The library's message carries the line
    // and column, which is what someone fixing the file needs.
    throw LocalizationTableError(std::string("not valid JSON: ") + e.what());
  }
  if (!root.is_object()) throw LocalizationTableError("the top level is not an object");
  const auto items = root.find("items");
  if (items == root.end()) throw LocalizationTableError("no \"items\" member");
  if (!items->is_array()) throw LocalizationTableError("\"items\" is not an array");

  LocalizationParseResult result;
  result.data.items.reserve(items->size());
  std::size_t index = 0;
  for (const auto& item : *items) {
    const auto why = [&]() -> const char* {
      if (!item.is_object()) return "not an object";
      const auto key = item.find("key");
      if (key == item.end() || !key->is_string()) return "no string \"key\"";
      const auto value = item.find("value");
      if (value == item.end() || !value->is_string()) return "no string \"value\"";
      return nullptr;
    }();
    if (why) {
      std::string name = item.is_object() && item.contains("key") && item["key"].is_string()
                             ? fmt::format("item {} (\"{}\")", index, item["key"].get<std::string>())
                             : fmt::format("item {}", index);
      result.skipped.push_back(name + ": " + why);
    } else {
      result.data.items.push_back({item["key"].get<std::string>(), item["value"].get<std::string>()});
    }
    ++index;
  }
  return result;
}

}  // namespace brelvin
