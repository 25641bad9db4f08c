/*
 * Reads and writes typed members of a JSON object for the save records. Most readers fetch the
 * value through Member, which insists that the member exists, then check its kind before
 * converting it; a failure becomes a SaveFormatError that usually names the key. Readers and
 * writers come in pairs that must agree on how an empty value is stored, either as null or by
 * leaving the member out.
 */
#include "core/persistence/JsonFields.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

namespace brelvin::json {
namespace {

// Returns a reference into `object`, so it is valid only while that document lives unchanged.
const Json& Member(const Json& object, std::string_view key) {
  if (!object.is_object()) throw SaveFormatError("expected an object around \"" + std::string(key) + "\"");
  const auto it = object.find(key);
  if (it == object.end()) throw SaveFormatError("missing member \"" + std::string(key) + "\"");
  return *it;
}

// `expected` completes the sentence, as in "is not a boolean". Being noreturn lets AsInt end in a
// call to it without a return value.
[[noreturn]] void Wrong(std::string_view key, const char* expected) {
  throw SaveFormatError("member \"" + std::string(key) + "\" is not " + expected);
}

int AsInt(const Json& v, std::string_view key) {
  if (v.is_number_integer()) {
    // The library keeps unsigned and signed integers apart, and is_number_integer is true for
    // both. Large unsigned values must be compared unsigned: 18446744073709551615 fetched as int64
    // would become -1 and pass the range check below.
    if (v.is_number_unsigned()) {
      const auto u = v.get<std::uint64_t>();
      if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max())) Wrong(key, "a 32-bit integer");
      return static_cast<int>(u);
    }
    const auto i = v.get<std::int64_t>();
    if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
      Wrong(key, "a 32-bit integer");
    return static_cast<int>(i);
  }
  // Floating-point numbers end up here too, so 1.0 is refused although its value is whole.
  Wrong(key, "a 32-bit integer");
}

}  // namespace

int ReadInt(const Json& object, std::string_view key) {
  return AsInt(Member(object, key), key);
}

std::int32_t ReadIntIn(const Json& object, std::string_view key, std::int32_t min, std::int32_t max) {
  const std::int32_t value = ReadInt(object, key);
  // Both bounds are inclusive: with 0..5, 5 is accepted and 6 refused.
  if (value < min || value > max)
    throw SaveFormatError("member \"" + std::string(key) + "\" is " + std::to_string(value) + ", outside " +
                          std::to_string(min) + ".." + std::to_string(max));
  return value;
}

// Does not use Member, because absence is a valid answer here: a missing member and null both give
// nullopt. A value of another kind still throws.
std::optional<std::int32_t> ReadOptionalInt(const Json& object, std::string_view key) {
  if (!object.is_object()) throw SaveFormatError("expected an object around \"" + std::string(key) + "\"");
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::nullopt;
  return AsInt(*it, key);
}

bool ReadBool(const Json& object, std::string_view key) {
  const Json& v = Member(object, key);
  if (!v.is_boolean()) Wrong(key, "a boolean");
  return v.get<bool>();
}

// Null means no value, but the member itself must be present, unlike in ReadOptionalInt.
std::optional<bool> ReadNullableBool(const Json& object, std::string_view key) {
  const Json& v = Member(object, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_boolean()) Wrong(key, "a boolean or null");
  return v.get<bool>();
}

// Null gives nullopt, while an empty string stays an empty string.
std::optional<std::string> ReadString(const Json& object, std::string_view key) {
  const Json& v = Member(object, key);
  if (v.is_null()) return std::nullopt;
  if (!v.is_string()) Wrong(key, "a string or null");
  return v.get<std::string>();
}

std::string ReadId(const Json& object) {
  if (!object.is_object()) throw SaveFormatError("a record is not a JSON object");
  const auto it = object.find("Id");
  // The order of the tests matters: get_ref throws a library error on anything but a string, so
  // the kind is checked first.
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty())
    throw SaveFormatError("a record has no id");
  return it->get<std::string>();
}

std::vector<int> ReadIntArray(const Json& object, std::string_view key) {
  const Json& v = ReadArray(object, key);
  std::vector<int> out;
  out.reserve(v.size());
  // An element that is not a 32-bit integer refuses the whole array, and the message names the
  // array's key.
  for (const auto& item : v) out.push_back(AsInt(item, key));
  return out;
}

std::vector<bool> ReadBoolArray(const Json& object, std::string_view key) {
  const Json& v = ReadArray(object, key);
  std::vector<bool> out;
  out.reserve(v.size());
  for (const auto& item : v) {
    if (!item.is_boolean()) Wrong(key, "an array of booleans");
    out.push_back(item.get<bool>());
  }
  return out;
}

DateTime ReadDate(const Json& object, std::string_view key) {
  const Json& v = Member(object, key);
  if (!v.is_string()) Wrong(key, "a date");
  try {
    return ParseRoundTrip(v.get_ref<const std::string&>());
  } catch (const std::invalid_argument& e) {
    // Translates the date parser's exception, so that a bad date reaches callers as the same error
    // type as any other bad member.
    throw SaveFormatError("member \"" + std::string(key) + "\": " + e.what());
  }
}

const Json& ReadObject(const Json& object, std::string_view key) {
  const Json& v = Member(object, key);
  if (!v.is_object()) Wrong(key, "an object");
  return v;
}

// Hands back the array inside `object` without copying it; the caller must not outlive or change
// the document while using it.
const Json& ReadArray(const Json& object, std::string_view key) {
  const Json& v = Member(object, key);
  if (!v.is_array()) Wrong(key, "an array");
  return v;
}

void WriteInt(Json& object, std::string_view key, std::int32_t value) {
  object[std::string(key)] = value;
}

void WriteBool(Json& object, std::string_view key, bool value) {
  object[std::string(key)] = value;
}

void WriteOptionalInt(Json& object, std::string_view key, std::optional<std::int32_t> value) {
  // With no value nothing is written, which ReadOptionalInt reads back as nullopt.
  if (value) object[std::string(key)] = *value;
}

void WriteIntArray(Json& object, std::string_view key, const std::vector<std::int32_t>& value) {
  object[std::string(key)] = value;
}

void WriteBoolArray(Json& object, std::string_view key, const std::vector<bool>& value) {
  Json array = Json::array();
  // vector<bool> yields proxy objects; naming the type bool turns each into a plain boolean before
  // it is stored.
  for (bool item : value) array.push_back(item);
  object[std::string(key)] = std::move(array);
}

// An absent text is written as null rather than left out, since ReadString refuses a missing
// member.
void WriteString(Json& object, std::string_view key, const std::optional<std::string>& value) {
  if (value)
    object[std::string(key)] = *value;
  else
    object[std::string(key)] = nullptr;
}

void WriteDate(Json& object, std::string_view key, DateTime value) {
  object[std::string(key)] = FormatRoundTrip(value);
}

// Writes null for no value for the same reason: ReadNullableBool needs the member to be there.
void WriteNullableBool(Json& object, std::string_view key, std::optional<bool> value) {
  if (value)
    object[std::string(key)] = *value;
  else
    object[std::string(key)] = nullptr;
}

}  // namespace brelvin::json
