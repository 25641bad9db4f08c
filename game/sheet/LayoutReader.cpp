/*
 * Turns a JSON layout into checked values. ReadFile parses the text; the other readers take a
 * parsed value and `where`, the path to it so far, and either return it in the wanted type or end
 * in Fail, which puts the file name in front. Member serves the required members, Optional those
 * with a fallback. The references and pointers handed out point into the parsed document, so it
 * has to outlive them.
 */
#include "game/sheet/LayoutReader.h"

#include "core/layout/JsonParse.h"
#include "game/sheet/SheetLayoutError.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <string>

namespace brelvin {

LayoutReader::Json LayoutReader::ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw SheetLayoutError(path.string() + ": cannot be opened");
  std::string text;
  // Opening at the end makes tellg the file size. An empty file, or a size that cannot be told
  // (-1), leaves the text empty for the parser to judge.
  if (const auto size = in.tellg(); size > 0) {
    text.resize(static_cast<std::size_t>(size));
    in.seekg(0);
    in.read(text.data(), size);
    // Cuts the text to the bytes really read, so a short read leaves no zero bytes at its end.
    text.resize(static_cast<std::size_t>(in.gcount()));
  }
  try {
    return ParseOrderedJson(text);
  } catch (const Json::exception& e) {
    throw SheetLayoutError(path.string() + ": is not valid JSON: " + e.what());
  }
}

void LayoutReader::Fail(const std::string& where, const std::string& what) const {
  throw SheetLayoutError(_file + ": " + where + " " + what);
}

const LayoutReader::Json& LayoutReader::Member(const Json& object, const std::string& key,
                                               const std::string& where) const {
  if (!object.is_object()) Fail(where, "is not an object");
  const auto it = object.find(key);
  // The missing key is added to the path, so the complaint reads like "streets[0].houses is
  // missing". Fail throws, so the iterator below is valid.
  if (it == object.end()) Fail(where + "." + key, "is missing");
  return *it;
}

const LayoutReader::Json* LayoutReader::Optional(const Json& object, const std::string& key) const {
  // On a value that is not an object, find gives end as well, so it reads as having no such
  // member.
  const auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

std::string LayoutReader::Text(const Json& object, const std::string& key, const std::string& where) const {
  const Json& v = Member(object, key, where);
  // The type is tested first because get_ref throws the JSON library's own error on anything but a
  // string.
  if (!v.is_string() || v.get_ref<const std::string&>().empty())
    Fail(where + "." + key, "is not a non-empty text");
  return v.get<std::string>();
}

bool LayoutReader::Bool(const Json& object, const std::string& key, const std::string& where,
                        bool fallback) const {
  const Json* v = Optional(object, key);
  if (!v) return fallback;
  if (!v->is_boolean()) Fail(where + "." + key, "is not true or false");
  return v->get<bool>();
}

std::int32_t LayoutReader::Int(const Json& v, const std::string& where, std::int64_t min,
                               std::int64_t max) const {
  // A number written with a fraction is refused even when it is whole: 2.0 fails, 2 passes.
  if (!v.is_number_integer()) Fail(where, "is not a whole number");
  // A huge unsigned number must not wrap into the range.
  const auto n = v.is_number_unsigned()
                     ? static_cast<std::int64_t>(std::min<std::uint64_t>(
                           v.get<std::uint64_t>(), std::numeric_limits<std::int64_t>::max()))
                     : v.get<std::int64_t>();
  // 18446744073709551615 would turn into -1 if simply cast; clamped to the 64-bit maximum it fails
  // the default range. The complaint then shows the clamped number.
  if (n < min || n > max) Fail(where, "is out of range (" + std::to_string(n) + ")");
  // The cast keeps the value only while min and max themselves lie within 32 bits, which a caller
  // passing its own limits must respect.
  return static_cast<std::int32_t>(n);
}

std::int32_t LayoutReader::IntOr(const Json& object, const std::string& key, const std::string& where,
                                 std::int32_t fallback) const {
  const Json* v = Optional(object, key);
  if (!v) return fallback;
  // The member's name is spelled out only for a complaint: a scene reads thousands of members.
  constexpr auto kMax = std::numeric_limits<std::int32_t>::max();
  if (v->is_number_unsigned()) {
    if (v->get<std::uint64_t>() <= static_cast<std::uint64_t>(kMax))
      return static_cast<std::int32_t>(v->get<std::uint64_t>());
  } else if (v->is_number_integer()) {
    const auto n = v->get<std::int64_t>();
    if (n >= std::numeric_limits<std::int32_t>::min() && n <= kMax) return static_cast<std::int32_t>(n);
  }
  // Only a value that is no whole number or does not fit 32 bits gets here, and Int refuses both
  // under its default limits.
  return Int(*v, where + "." + key);
}

float LayoutReader::Float(const Json& v, const std::string& where) const {
  if (!v.is_number()) Fail(where, "is not a number");
  return v.get<float>();
}

const LayoutReader::Json& LayoutReader::Array(const Json& v, const std::string& where) const {
  if (!v.is_array()) Fail(where, "is not a list");
  return v;
}

const LayoutReader::Json& LayoutReader::Array(const Json& object, const std::string& key,
                                              const std::string& where) const {
  const Json& v = Member(object, key, where);
  return v.is_array() ? v : Array(v, where + "." + key);
}

engine::Vec2 LayoutReader::Point(const Json& v, const std::string& where) const {
  if (!v.is_array() || v.size() != 2) Fail(where, "is not a point [x, y]");
  if (v[0].is_number() && v[1].is_number()) return {v[0].get<float>(), v[1].get<float>()};
  // At least one coordinate is not a number here, so one of these calls throws. Braces evaluate
  // left to right, so x is named first when both are wrong.
  return {Float(v[0], where + "[0]"), Float(v[1], where + "[1]")};
}

MapType LayoutReader::Map(const Json& object, const std::string& where) const {
  const std::string text = Text(object, "map", where);
  const auto type = ParseMapType(text);
  if (!type) Fail(where + ".map", "is not a map type (\"" + text + "\")");
  return *type;
}

}  // namespace brelvin
