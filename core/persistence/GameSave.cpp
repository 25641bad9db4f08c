#include "core/persistence/GameSave.h"

#include "core/layout/JsonParse.h"
#include "core/persistence/JsonFields.h"
#include "core/persistence/RecordRegistry.h"

#include <nlohmann/json.hpp>

namespace brelvin {
namespace {

// The depth the parser would reach, counted on the raw text. For any text the parser accepts, this is the
// real nesting depth; for the rest it does not matter, the parser refuses them anyway.
void CheckDepth(std::string_view text) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (inString) {
      if (c == '\\')
        ++i;
      else if (c == '"')
        inString = false;
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > GameSave::MaxDepth)
        throw SaveFormatError("the save nests deeper than " + std::to_string(GameSave::MaxDepth) + " levels");
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
}

}  // namespace

std::string GameSave::Serialize(const RecordRegistry& registry) const {
  Json top = Json::object();
  top["_type"] = TypeField;
  top["Version"] = Version;
  Json data = Json::array();
  for (const auto& record : Data) {
    if (!record) throw SaveFormatError("a save holds an empty record");
    data.push_back(registry.Write(*record));
  }
  top["Data"] = std::move(data);
  // A text a model holds that is not valid UTF-8 must not make every later save fail: it is written with
  // replacement characters instead.
  return top.dump(-1, ' ', false, Json::error_handler_t::replace);
}

GameSave GameSave::Parse(std::string_view text, const RecordRegistry& registry) {
  if (text.size() > MaxBytes)
    throw SaveFormatError("the save is " + std::to_string(text.size()) +
                          " bytes long, more than a save can be");
  CheckDepth(text);
  Json top;
  try {
    top = ParseOrderedJson(text);
  } catch (const Json::exception& e) {  // parse errors, and numbers beyond what a double holds
    throw SaveFormatError(std::string("the save is not valid JSON: ") + e.what());
  }
  if (!top.is_object()) throw SaveFormatError("the save is not a JSON object");
  const auto type = top.find("_type");
  if (type == top.end() || !type->is_string()) throw SaveFormatError("the save has no \"_type\"");
  if (type->get_ref<const std::string&>() != TypeField)
    throw SaveFormatError("the save has the type \"" + type->get_ref<const std::string&>() + "\", not \"" +
                          TypeField + "\"");
  GameSave save;
  if (const auto version = top.find("Version"); version != top.end() && version->is_string())
    save.Version = version->get<std::string>();
  const Json& data = json::ReadArray(top, "Data");
  save.Data.reserve(data.size());
  try {
    for (const auto& element : data) save.Data.push_back(registry.Read(element));
  } catch (const Json::exception& e) {  // a reader that let a library error through still refuses the save
    throw SaveFormatError(std::string("a record cannot be read: ") + e.what());
  }
  return save;
}

}  // namespace brelvin
