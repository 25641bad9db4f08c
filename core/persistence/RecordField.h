#pragma once

#include "core/persistence/DateTime.h"
#include "core/persistence/Json.h"
#include "core/persistence/JsonFields.h"
#include "core/persistence/SaveFormatError.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace brelvin {

// One member of a save record: its name in the file, how it is written from the record and how it is read
// back into it, with the values a reader accepts. A record type lists its fields once, in file order, and
// both directions walk that one list (RecordRegistry::Register), so no field can be written and never read,
// or read under another name, or compared without being written (Equal: a save is skipped when its records
// compare equal to those the file holds, so two records that compare equal must be written as the same
// bytes).
template <typename R>
struct RecordField {
  std::string Name;
  std::function<void(const R&, Json&)> Write;
  std::function<void(const Json&, R&)> Read;
  std::function<bool(const R&, const R&)> Equal;
};

template <typename R>
using RecordFields = std::vector<RecordField<R>>;

// The kinds of field the save file holds. Each takes the member's name in the file and the record's member.
namespace fields {

template <typename R, typename V, typename W, typename Rd>
RecordField<R> Custom(std::string name, V R::*member, W write, Rd read) {
  return {name, [name, member, write](const R& r, Json& j) { write(j, name, r.*member); },
          [name, member, read](const Json& j, R& r) { r.*member = read(j, name); },
          [member](const R& a, const R& b) { return a.*member == b.*member; }};
}

// A 32-bit integer; a reader refuses one outside min..max.
template <typename R>
RecordField<R> Int(std::string name, std::int32_t R::*member,
                   std::int32_t min = std::numeric_limits<std::int32_t>::min(),
                   std::int32_t max = std::numeric_limits<std::int32_t>::max()) {
  return Custom(std::move(name), member, &json::WriteInt, [min, max](const Json& j, const std::string& key) {
    return json::ReadIntIn(j, key, min, max);
  });
}

// A 32-bit integer that only some records hold: written only when present, so the records without it keep
// the bytes they always had; read back as absent when the member is missing or null.
template <typename R>
RecordField<R> OptionalInt(std::string name, std::optional<std::int32_t> R::*member) {
  return Custom(std::move(name), member, &json::WriteOptionalInt,
                [](const Json& j, const std::string& key) { return json::ReadOptionalInt(j, key); });
}

template <typename R>
RecordField<R> Bool(std::string name, bool R::*member) {
  return Custom(std::move(name), member, &json::WriteBool,
                [](const Json& j, const std::string& key) { return json::ReadBool(j, key); });
}

// true, false or null.
template <typename R>
RecordField<R> NullableBool(std::string name, std::optional<bool> R::*member) {
  return Custom(std::move(name), member, &json::WriteNullableBool,
                [](const Json& j, const std::string& key) { return json::ReadNullableBool(j, key); });
}

// A string, or null when absent.
template <typename R>
RecordField<R> String(std::string name, std::optional<std::string> R::*member) {
  return Custom(std::move(name), member, &json::WriteString,
                [](const Json& j, const std::string& key) { return json::ReadString(j, key); });
}

template <typename R>
RecordField<R> Date(std::string name, DateTime R::*member) {
  return Custom(std::move(name), member, &json::WriteDate,
                [](const Json& j, const std::string& key) { return json::ReadDate(j, key); });
}

// An array of 32-bit integers; a reader refuses an empty one when `nonEmpty`, and any element below
// `minElement`.
template <typename R>
RecordField<R> IntArray(std::string name, std::vector<std::int32_t> R::*member, bool nonEmpty = false,
                        std::int32_t minElement = std::numeric_limits<std::int32_t>::min()) {
  return Custom(
      std::move(name), member, &json::WriteIntArray,
      [nonEmpty, minElement](const Json& j, const std::string& key) {
        std::vector<std::int32_t> values = json::ReadIntArray(j, key);
        if (nonEmpty && values.empty()) throw SaveFormatError("member \"" + key + "\" is empty");
        for (std::int32_t value : values)
          if (value < minElement)
            throw SaveFormatError("member \"" + key + "\" holds the value " + std::to_string(value));
        return values;
      });
}

// An array of booleans; a reader refuses one of another length than `size`, when given.
template <typename R>
RecordField<R> BoolArray(std::string name, std::vector<bool> R::*member,
                         std::optional<std::size_t> size = {}) {
  return Custom(std::move(name), member, &json::WriteBoolArray,
                [size](const Json& j, const std::string& key) {
                  std::vector<bool> values = json::ReadBoolArray(j, key);
                  if (size && values.size() != *size)
                    throw SaveFormatError("member \"" + key + "\" holds " + std::to_string(values.size()) +
                                          " entries, not " + std::to_string(*size));
                  return values;
                });
}

}  // namespace fields
}  // namespace brelvin
