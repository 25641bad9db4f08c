/*
 * Converts a box state to and from its nested JSON object, alone, as a member or as an array of
 * members. One table of fields drives both directions, so a field added there is written and read
 * without further code. The member and array functions wrap the single-object pair and leave
 * missing or wrong-kind members to the json readers, which throw SaveFormatError.
 */
#include "core/persistence/CheckableData.h"

#include "core/persistence/CoreRecords.h"
#include "core/persistence/JsonFields.h"
#include "core/persistence/RecordRegistry.h"

#include <nlohmann/json.hpp>

namespace brelvin {

namespace {
// Written into each box state and compared exactly on reading, so changing it makes existing saves
// unreadable.
constexpr const char* kCheckableValueType = "CheckableValue, BrelvinCore";

// The box state's members after its "_type", in the file's order.
const RecordFields<CheckableValue>& ValueFields() {
  // Built on the first call and shared by writer and reader after that.
  static const RecordFields<CheckableValue> table{fields::Int("Value", &CheckableValue::Value),
                                                  fields::Bool("IsChecked", &CheckableValue::IsChecked),
                                                  fields::Bool("IsTemporary", &CheckableValue::IsTemporary),
                                                  fields::Bool("IsLocked", &CheckableValue::IsLocked)};
  return table;
}
}  // namespace

Json WriteCheckableValue(const CheckableValue& value) {
  Json object = Json::object();
  // Json keeps insertion order, so this must be set before the fields to come first in the file.
  object["_type"] = kCheckableValueType;
  for (const auto& field : ValueFields()) field.Write(value, object);
  return object;
}

CheckableValue ReadCheckableValue(const Json& object) {
  if (!object.is_object()) throw SaveFormatError("a box state is not a JSON object");
  const auto it = object.find("_type");
  if (it == object.end() || !it->is_string()) throw SaveFormatError("a box state has no \"_type\"");
  if (it->get_ref<const std::string&>() != kCheckableValueType)
    throw SaveFormatError("a box state has the type \"" + it->get_ref<const std::string&>() + "\"");
  CheckableValue value;
  for (const auto& field : ValueFields()) field.Read(object, value);
  return value;
}

void WriteCheckableValueMember(Json& object, const std::string& key, const CheckableValue& value) {
  object[key] = WriteCheckableValue(value);
}

CheckableValue ReadCheckableValueMember(const Json& object, const std::string& key) {
  return ReadCheckableValue(json::ReadObject(object, key));
}

void WriteCheckableValuesMember(Json& object, const std::string& key,
                                const std::vector<CheckableValue>& values) {
  Json array = Json::array();
  for (const auto& v : values) array.push_back(WriteCheckableValue(v));
  object[key] = std::move(array);
}

std::vector<CheckableValue> ReadCheckableValuesMember(const Json& object, const std::string& key) {
  std::vector<CheckableValue> values;
  // One bad element throws and the whole array is refused; an empty array gives an empty vector.
  for (const Json& v : json::ReadArray(object, key)) values.push_back(ReadCheckableValue(v));
  return values;
}

void RegisterCoreRecords(RecordRegistry& registry) {
  registry.Register<CheckableData>(
      "CheckableData", "BrelvinCore",
      RecordFields<CheckableData>{BoxField("CheckableValue", &CheckableData::CheckableValue)});
}

}  // namespace brelvin
