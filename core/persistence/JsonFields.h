#pragma once

#include "core/persistence/DateTime.h"
#include "core/persistence/Json.h"
#include "core/persistence/SaveFormatError.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Typed, range-checked access to the members of a record object. The JSON library would turn 3.9 into 3
// and 1e20 into garbage without a word; a save file with such numbers is refused instead.
namespace brelvin::json {

int ReadInt(const Json& object, std::string_view key);
// A 32-bit integer in min..max; anything else is a SaveFormatError naming the member and the range.
std::int32_t ReadIntIn(const Json& object, std::string_view key, std::int32_t min, std::int32_t max);
bool ReadBool(const Json& object, std::string_view key);
// A 32-bit integer, or absent when the member is missing or null.
std::optional<std::int32_t> ReadOptionalInt(const Json& object, std::string_view key);
std::optional<bool> ReadNullableBool(const Json& object, std::string_view key);
std::optional<std::string> ReadString(const Json& object, std::string_view key);
std::string ReadId(const Json& object);  // "Id", which must be a string
std::vector<int> ReadIntArray(const Json& object, std::string_view key);
std::vector<bool> ReadBoolArray(const Json& object, std::string_view key);
DateTime ReadDate(const Json& object, std::string_view key);
const Json& ReadObject(const Json& object, std::string_view key);
const Json& ReadArray(const Json& object, std::string_view key);

void WriteInt(Json& object, std::string_view key, std::int32_t value);
void WriteBool(Json& object, std::string_view key, bool value);
// Writes nothing when absent, so a record that never holds the value keeps the bytes it always had.
void WriteOptionalInt(Json& object, std::string_view key, std::optional<std::int32_t> value);
void WriteIntArray(Json& object, std::string_view key, const std::vector<std::int32_t>& value);
void WriteBoolArray(Json& object, std::string_view key, const std::vector<bool>& value);
void WriteString(Json& object, std::string_view key, const std::optional<std::string>& value);
void WriteDate(Json& object, std::string_view key, DateTime value);
void WriteNullableBool(Json& object, std::string_view key, std::optional<bool> value);

}  // namespace brelvin::json
